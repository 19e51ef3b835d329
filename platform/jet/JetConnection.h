#pragma once

#include "JetDatabase.h"
#include "platform/Database.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::jet {

class JetRecordset;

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
    // Result sets must not outlive their connection; closing the connection closes them.
    std::unique_ptr<Recordset> createRecordset() override;

private:
    friend class JetRecordset;

    std::string connectionString_;
    std::string dataSource_;
    std::optional<Database> database_;
    std::vector<JetRecordset*> recordsets_; // those alive, to close before the database goes
};

} // namespace platform::jet
