#pragma once
// A fingerprint (SHA-256) of bytes taken in pieces: a file written through
// one and read back through another shows whether it still holds, byte for
// byte, what was written into it.

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

#include <cstdint>
#include <span>

namespace qm {

class ContentDigest {
public:
    void add(std::span<const std::uint8_t> bytes)
    {
        hash_.addData(QByteArrayView(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    }
    // The fingerprint of everything added so far.
    QByteArray result() const { return hash_.result(); }

    static QByteArray of(std::span<const std::uint8_t> bytes)
    {
        ContentDigest d;
        d.add(bytes);
        return d.result();
    }

private:
    QCryptographicHash hash_{QCryptographicHash::Sha256};
};

} // namespace qm
