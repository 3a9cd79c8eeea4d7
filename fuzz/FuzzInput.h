#pragma once
// What every fuzz target shares: the libFuzzer entry points, a reader that turns the input
// bytes into choices and texts, and the check that stops a run when an invariant breaks.
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A broken invariant is a finding like a crash: libFuzzer keeps the input that caused it.
#define QOR_FUZZ_CHECK(condition)                                                              \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

namespace qor::fuzz {

// Reads the input front to back; past its end every choice is 0 and every text empty.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool atEnd() const { return pos_ >= size_; }
    std::uint8_t byte() { return atEnd() ? 0 : data_[pos_++]; }
    // A number from 0 to count - 1.
    int choice(int count) { return count <= 0 ? 0 : byte() % count; }
    // Up to maxBytes bytes as UTF-8 (invalid sequences become replacement characters).
    QString text(int maxBytes)
    {
        const std::size_t n = std::min<std::size_t>(std::size_t(choice(maxBytes + 1)), size_ - std::min(pos_, size_));
        const QString s = QString::fromUtf8(reinterpret_cast<const char*>(data_ + pos_), qsizetype(n));
        pos_ += n;
        return s;
    }
    // The rest of the input, as UTF-8.
    QString rest()
    {
        const std::size_t from = std::min(pos_, size_);
        pos_ = size_;
        return QString::fromUtf8(reinterpret_cast<const char*>(data_ + from), qsizetype(size_ - from));
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

} // namespace qor::fuzz
