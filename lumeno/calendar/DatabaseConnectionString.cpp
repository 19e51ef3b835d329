/*
 * Builds the Jet provider connection string for the sign database, passing the path and the
 * password through platform::quoteConnectionValue so either one can only fill its own field.
 */
#include "DatabaseConnectionString.h"

#include "platform/ConnectionString.h"

namespace lumeno {

std::string DatabaseConnectionString(std::string_view databasePath, std::string_view password)
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + platform::quoteConnectionValue(databasePath) +
           ";Persist Security Info=False;Jet OLEDB:Database Password=" +
           platform::quoteConnectionValue(password);
}

} // namespace lumeno
