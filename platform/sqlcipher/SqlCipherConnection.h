#pragma once

#include "SignDatabaseFile.h"
#include "platform/Database.h"

#include <memory>
#include <string>

namespace platform::sqlcipher {

// The database connection over an encrypted SQLite file. It takes the connection string the program
// composes: the provider "Microsoft.Jet.OLEDB.4.0", "Data Source" (the file), and
// "Jet OLEDB:Database Password" (the key). The file is opened read-only.
class SqlCipherConnection final : public Connection
{
public:
    SqlCipherConnection() = default;
    SqlCipherConnection(const SqlCipherConnection&) = delete;
    SqlCipherConnection& operator=(const SqlCipherConnection&) = delete;
    ~SqlCipherConnection() override;

    void setConnectionString(const std::string& connectionString) override;
    void open() override;
    bool isOpen() const override { return db_ != nullptr; }
    void close() override;
    // Result sets must not outlive their connection.
    std::unique_ptr<Recordset> createRecordset() override;

private:
    friend class SqlCipherRecordset;

    std::string connectionString_;
    std::string dataSource_;
    SqliteHandle db_;
};

} // namespace platform::sqlcipher
