/*
 * Opens both ends of a pseudo-terminal in the constructor and closes them in the destructor; the
 * first step that fails leaves its message and ends the setup.
 */
#include "support/pty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace qm::test {

PtyPair::PtyPair()
{
    // Non-blocking, so a reader can empty the master in a loop and stop when nothing is left.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        error_ = std::string("posix_openpt: ") + std::strerror(errno);
        return;
    }
    const char* name = ptsname(master_);
    if (!name) {
        error_ = "ptsname failed";
        return;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0) {
        error_ = std::string("open slave: ") + std::strerror(errno);
        return;
    }
    // Raw, without echo, before the program opens its side: bytes pass unchanged.
    termios tio{};
    if (tcgetattr(slave_, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(slave_, TCSANOW, &tio);
    }
}

PtyPair::~PtyPair()
{
    // After a failed setup either descriptor may still be -1.
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

} // namespace qm::test
