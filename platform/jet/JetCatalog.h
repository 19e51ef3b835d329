#pragma once

// Internal to the reader: the catalog (MSysObjects), which names the tables and where they start.

#include "JetDatabaseState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::jet::detail {

// The table whose definition starts at `definitionPage`.
std::shared_ptr<const TableState> loadTable(std::shared_ptr<const DatabaseState> database, std::string name,
                                            std::uint32_t definitionPage);

// Every table the catalog lists, user and system, in catalog order.
std::vector<CatalogEntry> readCatalog(const std::shared_ptr<const DatabaseState>& database);

} // namespace platform::jet::detail
