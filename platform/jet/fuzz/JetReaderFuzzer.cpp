// Fuzz entry point of the Jet reader: any bytes as a database file, opened with no password and with the
// fixtures' one, every value of every table read. Built with libFuzzer by scripts/fuzz-jet-reader.sh, and
// as an ordinary test that replays the stored inputs in fuzz/corpus.

#include "platform/Failure.h"
#include "platform/jet/JetDatabase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void readEveryValue(const platform::jet::Database& database)
{
    std::vector<std::string> names = database.tableNames();
    names.push_back("MSysObjects");
    for (const std::string& name : names) {
        const platform::jet::Table table = database.table(name);
        for (platform::jet::RowCursor rows = table.rows(); rows.next();) {
            for (std::size_t i = 0; i < table.columns().size(); ++i) {
                (void)rows.value(i);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const char* password : {"", "password"}) {
        try {
            readEveryValue(platform::jet::Database::openBytes({data, data + size}, "fuzz.mdb", password));
        } catch (const platform::Failure&) {
            // What a damaged file must do; anything else escapes and stops the fuzzer.
        }
    }
    return 0;
}
