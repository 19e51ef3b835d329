#include "PosixTextCodec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

#include <iconv.h>
#include <langinfo.h>

namespace platform::posix {
namespace {

std::string normalised(const std::string& charset)
{
    std::string out;
    for (const char c : charset) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

// UTF-8 needs no conversion; plain ASCII (the C locale) is kept byte for byte, so that a path with
// any bytes survives a run without a locale.
bool isPassThrough(const std::string& charset)
{
    const std::string name = normalised(charset);
    return name.empty() || name == "UTF8" || name == "ANSIX341968" || name == "ASCII" || name == "USASCII";
}

class Iconv
{
public:
    Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid()) {
            iconv_close(handle_);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // iconv_open reports failure as (iconv_t)-1.
    bool valid() const
    {
        return handle_ != reinterpret_cast<iconv_t>(-1); // NOLINT(performance-no-int-to-ptr)
    }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

} // namespace

PosixTextCodec::PosixTextCodec() : PosixTextCodec(nl_langinfo(CODESET)) {}

PosixTextCodec::PosixTextCodec(std::string systemCharset)
    : systemCharset_(std::move(systemCharset)), identity_(isPassThrough(systemCharset_))
{}

std::string PosixTextCodec::toInternal(std::string_view systemText) const
{
    return identity_ ? std::string(systemText) : convert(systemText, systemCharset_.c_str(), "UTF-8");
}

std::string PosixTextCodec::toSystem(std::string_view internalText) const
{
    return identity_ ? std::string(internalText) : convert(internalText, "UTF-8", systemCharset_.c_str());
}

std::string PosixTextCodec::convert(std::string_view text, const char* from, const char* to) const
{
    const Iconv cd(to, from);
    if (!cd.valid()) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() * 2);
    std::string input(text); // iconv takes a non-const pointer
    char* in = input.data();
    std::size_t inLeft = input.size();
    std::array<char, 256> buffer{};
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t result = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL: keep the offending byte as it is and go on after it.
        out += *in;
        ++in;
        --inLeft;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

} // namespace platform::posix
