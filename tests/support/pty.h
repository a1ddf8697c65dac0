#pragma once
// A pseudo-terminal pair for serial tests: the test side holds the master and
// a slave descriptor in raw mode, so the program can close and reopen the
// slave path as a serial port without the line hanging up in between.

#include <QString>

#include <string>

namespace qm::test {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0 && slave_ >= 0; }
    const std::string& error() const { return error_; }
    int masterFd() const { return master_; }
    QString slavePath() const { return slavePath_; }

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
    std::string error_;
};

} // namespace qm::test
