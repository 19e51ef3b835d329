/*
 * Supplies database pages from a file or from bytes in memory, decoding each page as it is read,
 * and finds the bytes of one row on a page. FileSource opens the file once and reads ranges on
 * request, seeking only when a read does not continue the last one; MemorySource copies from its
 * vector. PageFile turns page numbers into offsets and keeps pages fetched through page() in a map
 * while the file is open. It reads scan and long-value pages into reusable buffers unless that map
 * already holds them. Every failed read becomes Damage.
 */
#include "JetPages.h"

#include "platform/Failure.h"
#include "platform/Utf8Path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace platform::jet::detail {
namespace {

// The database file, read a page at a time as the reader needs it.
class FileSource final : public PageSource
{
public:
    explicit FileSource(const std::string& path)
    {
        std::error_code error;
        // A folder is refused with its own message; an error from this check is ignored and the
        // open below decides.
        if (std::filesystem::is_directory(utf8Path(path), error)) {
            throw Failure(status::kGeneralFailure,
                          "The database file \"" + path + "\" cannot be opened: it is a folder.");
        }
        file_.open(utf8Path(path), std::ios::binary);
        if (!file_) {
            throw Failure(status::kGeneralFailure, "The database file \"" + path +
                                                       "\" cannot be opened: " + std::strerror(errno) + ".");
        }
        // The size comes from seeking to the end, and a negative tellg means the stream could not
        // report it.
        file_.seekg(0, std::ios::end);
        const std::streamoff size = file_.tellg();
        if (size < 0) {
            throw Failure(status::kGeneralFailure, "The database file \"" + path + "\" cannot be read.");
        }
        size_ = static_cast<std::uint64_t>(size);
    }

    std::uint64_t size() const override { return size_; }

    bool read(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        // Two comparisons are used so that offset + out.size() can never overflow.
        if (offset > size_ || out.size() > size_ - offset) {
            return false;
        }
        // Scans read pages in order: a seek only where they skip.
        if (offset != position_) {
            // clear() drops the eof or fail flags left by an earlier read so that the seek takes
            // effect.
            file_.clear();
            file_.seekg(static_cast<std::streamoff>(offset));
        }
        if (!file_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
            // An unknown position forces a seek on the next read.
            position_ = UINT64_MAX;
            return false;
        }
        position_ = offset + out.size();
        return true;
    }

private:
    std::ifstream file_;
    std::uint64_t size_ = 0;
    // The position starts unknown, so the first read always seeks.
    std::uint64_t position_ = UINT64_MAX;
};

class MemorySource final : public PageSource
{
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::uint64_t size() const override { return bytes_.size(); }

    bool read(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset) {
            return false;
        }
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace

std::unique_ptr<PageSource> fileSource(const std::string& path)
{
    return std::make_unique<FileSource>(path);
}

std::unique_ptr<PageSource> memorySource(std::vector<std::uint8_t> bytes)
{
    return std::make_unique<MemorySource>(std::move(bytes));
}

PageFile::PageFile(std::unique_ptr<PageSource> source, const JetHeader& header)
    : source_(std::move(source)), header_(header), fileSize_(source_->size()), pageSize_(header.pageSize),
      layout_(header.version == JetVersion::Jet3 ? &kJet3Layout : &kJet4Layout)
{
    // Only whole pages count: 10000 bytes in 4096-byte pages gives 2, and the tail is never read.
    const std::uint64_t pages = fileSize_ / pageSize_;
    pageCount_ = pages > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(pages);
}

void PageFile::read(std::uint32_t number, std::span<std::uint8_t> bytes) const
{
    // The page number is widened to 64 bits before multiplying, so offsets past 4 GiB do not wrap.
    if (!source_->read(std::uint64_t{number} * pageSize_, bytes)) {
        damaged("a page cannot be read; the file may have changed while it was open");
    }
    // Decoded, a page never written would look like data; left as zeros, every check refuses it.
    if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte != 0; })) {
        decodePage(header_, number, bytes);
    }
}

PageFile::Pages::iterator PageFile::load(std::uint32_t number) const
{
    // The buffer is left uninitialized because read fills every byte or throws, and a throw adds
    // nothing to pages_.
    auto page = std::make_unique_for_overwrite<std::uint8_t[]>(pageSize_);
    read(number, std::span<std::uint8_t>(page.get(), pageSize_));
    return pages_.emplace(number, std::move(page)).first;
}

ByteView PageFile::pageForScan(std::uint32_t number, std::vector<std::uint8_t>& buffer) const
{
    if (number >= pageCount_) {
        damaged("a page number lies past the end of the file");
    }
    // A kept page is returned as it is, so the buffer stays untouched and the view points into
    // pages_.
    if (pages_.contains(number)) {
        return page(number);
    }
    buffer.resize(pageSize_);
    read(number, buffer);
    return ByteView(buffer);
}

ByteView PageFile::passingPage(std::uint32_t number) const
{
    if (number != passingNumber_ || pages_.contains(number)) {
        // The number is cleared first, so a read that throws leaves no number naming a half-filled
        // buffer.
        passingNumber_ = UINT32_MAX; // until the read succeeds
        const ByteView page = pageForScan(number, passing_);
        // This page came from pages_ rather than passing_, so passingNumber_ stays cleared.
        if (page.bytes().data() != passing_.data()) {
            return page;
        }
        passingNumber_ = number;
    }
    return ByteView(passing_);
}

ByteView PageFile::row(ByteView page, std::uint8_t rowNumber, std::uint16_t* flags) const
{
    const Layout& layout = *layout_;
    const std::uint16_t rowCount = page.u16(layout.dataRowCount);
    if (rowNumber >= rowCount) {
        damaged("a row pointer names a row its page does not have");
    }
    const std::uint16_t stored = page.u16(layout.dataRowOffsets + 2 * std::size_t{rowNumber});
    const std::size_t start = stored & kRowOffsetMask;
    // Rows lie from the page end downward: row 0 runs to the page end and each later row ends
    // where the one before it starts. For example, offsets 3800 and 3700 in a 4096-byte page give
    // rows 3800–4095 and 3700–3799.
    const std::size_t end =
        rowNumber == 0 ? pageSize_
                       : page.u16(layout.dataRowOffsets + 2 * (std::size_t{rowNumber} - 1)) & kRowOffsetMask;
    // A row must start after the offset table, be nonempty and end within the page.
    if (start < layout.dataRowOffsets + 2 * std::size_t{rowCount} || start >= end || end > pageSize_) {
        damaged("a row's bounds lie outside its page");
    }
    if (flags != nullptr) {
        *flags = stored & (kRowDeleted | kRowOverflow);
    }
    return page.sub(start, end - start);
}

} // namespace platform::jet::detail
