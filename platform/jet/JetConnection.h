#pragma once

#include "JetDatabase.h"
#include "platform/Database.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::jet {

// The database connection over a Jet 3 or Jet 4 file. It takes the connection string the program
// composes: the provider "Microsoft.Jet.OLEDB.4.0", "Data Source" (the file) and
// "Jet OLEDB:Database Password". The file is opened read-only.
class JetConnection final : public Connection
{
public:
    JetConnection() = default;
    JetConnection(const JetConnection&) = delete;
    JetConnection& operator=(const JetConnection&) = delete;
    ~JetConnection() override;

    void setConnectionString(const std::string& connectionString) override;
    void open() override;
    bool isOpen() const override { return database_.has_value(); }
    void close() override;
    std::unique_ptr<Recordset> createRecordset() override;

private:
    friend class JetRecordset;

    std::string connectionString_;
    std::optional<Database> database_;
};

} // namespace platform::jet
