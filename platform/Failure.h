#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

// A failure as the program's procedures pass it on: a 32-bit status code and a description for the
// user. Descriptions never hold secrets such as a password or a connection string.
class Failure : public std::runtime_error
{
public:
    Failure(std::uint32_t status, const std::string& description)
        : std::runtime_error(description), status_(status)
    {}

    std::uint32_t status() const { return status_; }
    std::string description() const { return what(); }

private:
    std::uint32_t status_;
};

// The status codes the program tells apart, with the values the data layer is known by.
namespace status {
inline constexpr std::uint32_t kGeneralFailure = 0x80004005;       // also: the database file cannot be opened
inline constexpr std::uint32_t kAuthenticationFailed = 0x80040E4D; // wrong or missing password
inline constexpr std::uint32_t kNoSuchTable = 0x80040E37;
inline constexpr std::uint32_t kNoSuchQueryColumn = 0x80040E10; // a name in the query is no column
inline constexpr std::uint32_t kQueryError = 0x80040E14;
inline constexpr std::uint32_t kNoCurrentRecord = 0x800A0BCD; // no row to read a column from
inline constexpr std::uint32_t kNoSuchField = 0x800A0CC1;     // a column name the result does not have
inline constexpr std::uint32_t kObjectClosed = 0x800A0E78;    // not allowed while closed
inline constexpr std::uint32_t kObjectOpen = 0x800A0E79;      // not allowed while open
inline constexpr std::uint32_t kProviderNotFound = 0x800A0E7A;
inline constexpr std::uint32_t kBadConnectionString = 0x80040E73;
inline constexpr std::uint32_t kInvalidUseOfNull = 94; // a Null where a text is needed

inline constexpr std::uint32_t kDataTypeMismatch = 0x80040E07; // a value of the wrong kind in a condition
inline constexpr std::uint32_t kUnsupportedConversion = 0x80040E1D; // a column of a type that is not read
} // namespace status

} // namespace platform
