#pragma once

// Internal to the reader: the file's pages, a bounds-checked view of bytes, and the page layouts that
// differ between Jet 3 and Jet 4 (JetFormat.h). Every read goes through ByteView, which throws Damage when it
// would leave the bytes it views; the public API turns Damage into a Failure naming the file.

#include "JetFormat.h"
#include "JetHeader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::jet::detail {

// What is wrong with a damaged file, said briefly ("a long value's chain loops").
struct Damage
{
    const char* reason;
};

[[noreturn]] inline void damaged(const char* reason)
{
    throw Damage{reason};
}

class ByteView
{
public:
    ByteView() = default;
    explicit ByteView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    std::uint8_t u8(std::size_t at) const
    {
        check(at, 1);
        return bytes_[at];
    }
    std::uint16_t u16(std::size_t at) const
    {
        check(at, 2);
        return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
    }
    std::uint32_t u32(std::size_t at) const
    {
        check(at, 4);
        return static_cast<std::uint32_t>(bytes_[at]) | static_cast<std::uint32_t>(bytes_[at + 1]) << 8 |
               static_cast<std::uint32_t>(bytes_[at + 2]) << 16 |
               static_cast<std::uint32_t>(bytes_[at + 3]) << 24;
    }
    std::uint64_t u64(std::size_t at) const
    {
        return u32(at) | static_cast<std::uint64_t>(u32(at + 4)) << 32;
    }
    ByteView sub(std::size_t at, std::size_t length) const
    {
        check(at, length);
        return ByteView(bytes_.subspan(at, length));
    }

private:
    void check(std::size_t at, std::size_t length) const
    {
        if (at > bytes_.size() || length > bytes_.size() - at) {
            damaged("a field lies past the end of its page");
        }
    }

    std::span<const std::uint8_t> bytes_;
};

// Where pages come from: the file, read as its pages are needed, or bytes already in memory.
class PageSource
{
public:
    virtual ~PageSource() = default;
    virtual std::uint64_t size() const = 0;
    // Fills `out` from `offset`; false when those bytes cannot be read.
    virtual bool read(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

// The file at `path` (UTF-8), read as its pages are needed. Throws Failure 0x80004005 when it cannot be
// opened, naming it.
std::unique_ptr<PageSource> fileSource(const std::string& path);
std::unique_ptr<PageSource> memorySource(std::vector<std::uint8_t> bytes);

// The file's pages, each read and decoded when first asked for and kept while the file is open, so a
// lookup never reads the long values it does not need, and memory follows the pages read rather than
// the file's size, which a sparse file makes anything. Not for use from several threads at once.
class PageFile
{
public:
    PageFile(std::unique_ptr<PageSource> source, const JetHeader& header);

    std::size_t pageSize() const { return pageSize_; }
    std::uint32_t pageCount() const { return pageCount_; }
    std::uint64_t fileSize() const { return fileSize_; }
    const Layout& layout() const { return *layout_; }

    ByteView page(std::uint32_t number) const
    {
        if (number >= pageCount_) {
            damaged("a page number lies past the end of the file");
        }
        auto kept = pages_.find(number);
        if (kept == pages_.end()) {
            kept = load(number);
        }
        return ByteView(std::span<const std::uint8_t>(kept->second.get(), pageSize_));
    }

    // A page read in passing, as a scan reads each data page once: into `buffer` unless the file keeps
    // it already, so a scan of a large table needs one page of memory rather than the whole table.
    // The view lasts until `buffer` is next used. A page never written (all zeros) reads as zeros in
    // an encoded file too.
    ByteView pageForScan(std::uint32_t number, std::vector<std::uint8_t>& buffer) const;

    // A long-value page, kept only until the next one is read unless the file keeps it already: a scan
    // reads each once, mostly in the order they lie, and keeping them all would cost the file's size.
    // The view lasts until the next call.
    ByteView passingPage(std::uint32_t number) const;

    // The bytes of one row on a data or long-value page, from its offset to its neighbour's.
    ByteView row(ByteView page, std::uint8_t rowNumber, std::uint16_t* flags = nullptr) const;

private:
    void read(std::uint32_t number, std::span<std::uint8_t> bytes) const;
    using Pages = std::unordered_map<std::uint32_t, std::unique_ptr<std::uint8_t[]>>;
    Pages::iterator load(std::uint32_t number) const;

    std::unique_ptr<PageSource> source_;
    JetHeader header_;
    std::uint64_t fileSize_;
    std::size_t pageSize_;
    std::uint32_t pageCount_;
    const Layout* layout_;
    mutable Pages pages_;
    mutable std::vector<std::uint8_t> passing_;
    mutable std::uint32_t passingNumber_ = UINT32_MAX;
};

} // namespace platform::jet::detail
