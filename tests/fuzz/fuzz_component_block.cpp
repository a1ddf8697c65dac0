// Reads a component block; a block that reads must write back into a block
// that reads again and writes the same bytes, and a tree's "Items.Data" that
// decodes must encode back to the same bytes.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "platform/bytes.h"
#include "platform/component_stream.h"
#include "platform/program_tree.h"

namespace {

void checkItemsData(const qm::StreamComponent& component)
{
    const qm::StreamProperty* items = component.find("Items.Data");
    if (!items || items->value.type != qm::ValueType::Binary)
        return;
    const std::string& payload = items->value.bytes;
    qm::ProgramTree tree;
    std::string error;
    if (!qm::decodeItemsData({reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()}, tree, error)) {
        if (error.rfind("Invalid stream format", 0) != 0)
            std::abort();
        return;
    }
    if (qm::encodeItemsData(tree) != payload)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qm::ByteReader in(data, size);
    qm::ComponentBlock block;
    std::string error;
    if (!qm::readComponentBlock(in, block, error)) {
        if (error != qm::kInvalidStreamFormat && error != qm::kStreamReadError)
            std::abort();
        return 0;
    }
    if (in.pos() > size)
        std::abort();
    checkItemsData(block.component);

    qm::ByteWriter first;
    qm::writeComponentBlock(first, block);
    qm::ByteReader again(first.str());
    qm::ComponentBlock reread;
    if (!qm::readComponentBlock(again, reread, error) || !again.atEnd())
        std::abort();
    qm::ByteWriter second;
    qm::writeComponentBlock(second, reread);
    if (second.str() != first.str())
        std::abort();
    return 0;
}
