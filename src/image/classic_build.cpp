/*
 * Owns the buffers a screen's flash image is built in. reset starts a screen, clearFrom starts a
 * later program, and growTo and put extend the image. highWater_ follows what put wrote, not how
 * far the image was grown.
 */
#include "image/classic_build.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/gbk.h"

namespace qm::image {

// One element more than there are programs, so a program's number is its index; element 0 is
// unused.
ClassicBuild::ClassicBuild()
    : TableBuf(kTableBufSize, 0), programs(kProgramSlots + 1)
{
}

void ClassicBuild::reset()
{
    ImageBuf.clear();
    highWater_ = 0;
    std::fill(TableBuf.begin(), TableBuf.end(), std::uint8_t{0});
    RowBufR.fill(0);
    RowBufG.fill(0);
    RowBufB.fill(0);
    std::fill(programs.begin(), programs.end(), ProgramGen{});
    Memo1.clear();
}

// TableBuf and the log stay as they are.
void ClassicBuild::clearFrom(std::size_t offset, int program)
{
    if (offset < ImageBuf.size())
        ImageBuf.resize(offset);
    highWater_ = std::min(highWater_, offset);
    for (int p = std::max(program, 1); p <= kProgramSlots; ++p)
        programs[static_cast<std::size_t>(p)] = ProgramGen{};
}

void ClassicBuild::growTo(std::size_t end)
{
    // The cut is silent, so callers check the size first, as put does.
    end = std::min(end, kImageBufSize);
    if (end > ImageBuf.size())
        ImageBuf.resize(end, 0);
}

bool ClassicBuild::put(std::size_t offset, const std::uint8_t* data, std::size_t n)
{
    // Subtracting avoids a wrap that offset + n could suffer.
    if (offset > kImageBufSize || n > kImageBufSize - offset)
        return false;
    growTo(offset + n);
    if (n > 0)
        std::memcpy(ImageBuf.data() + offset, data, n);
    highWater_ = std::max(highWater_, offset + n);
    return true;
}

ProgramGen& ClassicBuild::program(int p)
{
    if (p < 1 || p > kProgramSlots)
        throw std::out_of_range("program " + std::to_string(p) + " outside 1..128");
    return programs[static_cast<std::size_t>(p)];
}

const ProgramGen& ClassicBuild::program(int p) const
{
    return const_cast<ClassicBuild*>(this)->program(p);
}

std::string programLabel(int screenIndex, int program)
{
    return G("显示屏") + std::to_string(screenIndex + 1) + " " + G("节目") + std::to_string(program);
}

std::string areaLabel(int screenIndex, int program, int area)
{
    return programLabel(screenIndex, program) + " " + G("分区") + std::to_string(area);
}

} // namespace qm::image
