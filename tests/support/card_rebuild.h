#pragma once
// What a controller card of the older families rebuilds from the download
// frames it received: the flash image from the data frames and the program
// table from the table frames, with a record of which blocks arrived, so a
// lost frame shows as a hole even where its bytes would have been zero.
// The simulated card keeps one per virtual card; tests read it (or rebuild
// from the frame log) instead of decoding frames themselves.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace qm::test {

class SimCard;

class CardRebuild {
public:
    // Forgets everything: no download started.
    void reset();
    // Takes one classic frame (265 bytes). The download start (sub-command
    // 79) begins a new download; a data frame (10) carries block b (byte 8)
    // of page p (bytes 6..7) of P pages (bytes 4..5); a table frame (8)
    // carries frame n (byte 5) of N (byte 4). Other frames change nothing.
    void apply(const QByteArray& frame);

    const std::vector<std::uint8_t>& image() const { return image_; }
    const std::vector<std::uint8_t>& table() const { return table_; }
    // Blocks announced by the frames that arrived but never arrived themselves.
    int missingImageBlocks() const;
    int missingTableFrames() const;
    // The first image block (0-based, 16 a page) announced and not received; -1 none.
    int firstMissingImageBlock() const;
    // Some image block and some table frame arrived, and nothing is missing.
    bool complete() const;

private:
    static void put(std::vector<std::uint8_t>& bytes, std::vector<bool>& have, std::size_t blocks, std::size_t block,
                    const QByteArray& frame);

    std::vector<std::uint8_t> image_, table_;
    std::vector<bool> imageBlocks_, tableBlocks_;
};

// A download as one virtual card saw it, from the simulated card's log: the
// distinct frames it received (the first copy of each, in order), the image
// and table they rebuild, and how many classic frames the program sent in
// all (retries and copies lost before the card included).
struct ReceivedDownload {
    std::vector<QByteArray> frames;
    CardRebuild rebuild;
    int copies = 0;
};
ReceivedDownload receivedDownload(const SimCard& sim, int card = 0);

} // namespace qm::test
