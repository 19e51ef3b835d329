/*
 * Runs the lumeno-signs command line: runSignsCommand builds a Command from the arguments and a
 * CommandContext. It turns a thrown CommandError, platform::Failure or other exception into a
 * message on stderr and an exit status. run() first removes -h, --help and --password-file
 * wherever they stand, then picks the command by the first remaining argument; each command takes
 * its own options and then checks how many arguments are left. Passwords come from password files
 * tried in lookup order, and passwordFilesRead_ and passwordFileRefused_ record what was tried, so
 * messages can name files without showing a password. Exports go out row by row through
 * ExportOutput.
 */
#include "SignsCommand.h"

#include "SignCheck.h"
#include "SignTable.h"
#include "SignText.h"
#include "TextEncoding.h"
#include "ValueText.h"
#include "lumeno/calendar/CopticCalendar.h"
#include "lumeno/calendar/DatabaseConnectionString.h"
#include "lumeno/calendar/DaySign.h"
#include "lumeno/settings/ModIni.h"
#include "lumeno/settings/SettingsFields.h"
#include "platform/Failure.h"
#include "platform/ProgramLocations.h"
#include "platform/SecretFile.h"
#include "platform/SystemPath.h"
#include "platform/Utf8Path.h"
#include "platform/jet/JetConnection.h"
#include "platform/jet/JetDatabase.h"
#include "platform/jet/JetHeader.h"
#include "platform/jet/JetText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

namespace signs {
namespace {

#ifdef _WIN32
// The file takes its folder's permissions, as the password built into the program was readable by all.
constexpr const char* kWhoCanReadANewPasswordFile = "readable by the users of this computer";
#else
// This text is only printed after a password file is created; it sets no permissions itself.
constexpr const char* kWhoCanReadANewPasswordFile = "readable by its owner only";
#endif

// usageOf finds a command by a line starting with two spaces, its name and a space; continuation
// lines must start with three or more spaces.
constexpr const char* kUsage =
    "usage: lumeno-signs [--password-file PATH] COMMAND\n"
    "  create [--force] [--encoding NAME] DATABASE SOURCE\n"
    "                                     make DATABASE from a .tsv or .csv file (header Month, Day, 4, 3)\n"
    "                                     in UTF-8, UTF-16 with a byte order mark, or NAME: windows-874,\n"
    "                                     windows-1250 to windows-1258 (Arabic: windows-1256)\n"
    "  export [--table NAME] DATABASE [OUTPUT]\n"
    "                                     write the signs (or any table) as TSV, or CSV for a .csv OUTPUT\n"
    "                                     (UTF-8 with a byte order mark); default stdout\n"
    "  tables DATABASE                    list the tables, one per line\n"
    "  check DATABASE                     report days without a sign, duplicates and Nulls\n"
    "  show [--date YYYY-MM-DD] [--db PATH]  print a day's Coptic date and sign as lumeno shows it\n"
    "  new-password                       create the password file if there is none\n"
    "  where                              print the lumeno.ini, database and password files lumeno uses\n"
    "  use DATABASE                       make lumeno.ini name DATABASE, once it opens with its signs\n"
    "  --version                          print the version\n"
    "  -h, --help                         print this; after a command, that command's usage\n";

// The first line of the usage and the lines of one command; all of it for anything else.
std::string usageOf(const std::string& command)
{
    // firstLineEnd covers the "usage:" line, which is put in front of every single command's
    // lines.
    const std::string_view usage = kUsage;
    const std::size_t firstLineEnd = usage.find('\n') + 1;
    // No command, or one whose name does not start a usage line (such as "help"), gives the whole
    // text.
    const std::size_t start = command.empty() ? std::string_view::npos : usage.find("\n  " + command + " ");
    if (start == std::string_view::npos) {
        return kUsage;
    }
    // Its lines run up to the next one that starts a command, with two spaces and then a letter or dash.
    std::size_t end = start + 1;
    // For "create", the three lines after it start with spaces and are kept; the scan stops at "
    // export", whose third character is a letter.
    do {
        end = usage.find('\n', end) + 1;
    } while (end < usage.size() && usage.substr(end, 3) == "   ");
    return std::string(usage.substr(0, firstLineEnd)) + std::string(usage.substr(start + 1, end - start - 1));
}

// A command-line error: usage problems exit with 2, everything else with 1.
struct CommandError
{
    // Status 2 also makes runSignsCommand print the whole usage after the message.
    int status;
    std::string message;
};

// Where an export goes, line by line: stdout at once, or a file that is put in place only when the whole
// export succeeded, so a failure midway leaves the old file as it was.
class ExportOutput
{
public:
    // Without a path every line goes straight to out; with one, lines wait in buffer_.
    ExportOutput(std::ostream& out, platform::FileStore& files, std::optional<std::string> path)
        : out_(out), files_(files), path_(std::move(path))
    {}

    void write(const std::string& line)
    {
        if (!path_) {
            out_ << line;
            return;
        }
        // Lines stay in memory until 64 KiB has gathered, so a short export touches the file only
        // in commit.
        buffer_ += line;
        if (buffer_.size() >= kBufferSize) {
            flush();
        }
    }

    // Must be called once, after the last write. Without it a started file is never committed; on
    // stdout it does nothing.
    void commit()
    {
        if (path_) {
            // An export smaller than one buffer starts its file only here, so even a header-only
            // export replaces the file.
            flush();
            if (!file_->commit()) {
                throw cannotWrite();
            }
        }
    }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    // The file is started by the first full buffer, so a small export that fails touches no file.
    void flush()
    {
        if (!file_) {
            // Replace mode is asked for only when the first bytes are ready.
            file_ = files_.startWriting(*path_, platform::WriteMode::Replace);
        }
        if (!file_->write(buffer_)) {
            throw cannotWrite();
        }
        buffer_.clear();
    }

    CommandError cannotWrite() const { return {1, "cannot write \"" + *path_ + "\""}; }

    std::ostream& out_;
    platform::FileStore& files_;
    std::optional<std::string> path_;
    std::unique_ptr<platform::FileWriter> file_;
    std::string buffer_;
};

// The files as lumeno would find them at its next start: what it would write is dropped and noted.
class UnwrittenFiles final : public platform::FileStore
{
public:
    explicit UnwrittenFiles(const platform::FileStore& files) : files_(files) {}

    // Reads pass through, so lumeno's reading code sees the real files.
    platform::FileContents readWhole(const std::string& path) const override
    {
        return files_.readWhole(path);
    }
    // Every writer is dropped, and wouldWrite records that a write was attempted;
    // readLumenoSettings uses this to see that lumeno would rewrite its settings file.
    std::unique_ptr<platform::FileWriter> startWriting(const std::string&, platform::WriteMode) override
    {
        wouldWrite = true;
        return std::make_unique<Dropped>();
    }

    bool wouldWrite = false;

private:
    // Reports success for write and commit, so the code writing through it carries on as if the
    // file were saved.
    struct Dropped final : platform::FileWriter
    {
        bool write(std::string_view) override { return true; }
        bool commit() override { return true; }
        std::string failure() const override { return {}; }
    };

    const platform::FileStore& files_;
};

class FixedDate : public platform::Clock
{
public:
    // Gives DaySign a chosen date in place of today.
    explicit FixedDate(platform::CivilDate date) : date_(date) {}
    platform::CivilDate today() const override { return date_; }

private:
    platform::CivilDate date_;
};

// Takes exactly YYYY-MM-DD with digits only: "2024-1-05" fails on its length, and isValidDate
// refuses a day such as 2023-02-30.
std::optional<platform::CivilDate> parseIsoDate(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
    }
    // Every position was checked to be a digit, so stoi always gets a number here.
    const platform::CivilDate date{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
                                   std::stoi(text.substr(8, 2))};
    return platform::isValidDate(date) ? std::optional(date) : std::nullopt;
}

// Now, as Jet counts time: days since 1899-12-30.
double jetDaysNow()
{
    // Whole seconds since the Unix epoch, as a fraction of a day in UTC, are added to the Jet day
    // of 1970-01-01; 86400 seconds gives 25570.0.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    constexpr double kUnixEpochInJetDays = 25569;
    return kUnixEpochInJetDays + static_cast<double>(seconds.count()) / 86400.0;
}

std::string isoDate(const platform::CivilDate& date)
{
    char text[16];
    (void)std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

class Command
{
public:
    // With no password files configured, the lookup is one lumeno.password in the tool's folder.
    Command(std::vector<std::string> arguments, const CommandContext& context)
        : args_(std::move(arguments)), context_(context),
          passwordFiles_(context.passwordFiles.empty()
                             ? std::vector{platform::joinedPath(context.toolFolder, "/lumeno.password")}
                             : context.passwordFiles)
    {}

    int run()
    {
        // -h or --help anywhere asks for the usage; nothing runs.
        const bool help = takeFlag("-h") | takeFlag("--help");
        // The chosen file replaces the whole lookup order and turns off ownPasswordOnly.
        if (std::string chosen; takeOption("--password-file", chosen)) {
            if (chosen.empty()) {
                throw CommandError{2, "--password-file needs a path"};
            }
            passwordFiles_ = {chosen};
            passwordFileChosen_ = true;
        }
        // Both flags are already removed, so "create --help" gives the create lines, because
        // "create" is then the first argument.
        if (help) {
            context_.out << usageOf(args_.empty() ? std::string() : args_.front());
            return 0;
        }
        if (args_.empty()) {
            throw CommandError{2, "no command given"};
        }
        // The command name is taken off, and what remains belongs to that command.
        const std::string name = next();
        if (name == "create") {
            return create();
        }
        if (name == "export") {
            return exportSigns();
        }
        if (name == "tables") {
            return tables();
        }
        if (name == "check") {
            return check();
        }
        if (name == "show") {
            return show();
        }
        if (name == "new-password") {
            return newPassword();
        }
        if (name == "where") {
            return where();
        }
        if (name == "use") {
            return use();
        }
        if (name == "help") {
            // "help export" prints the export lines; a bare "help" prints everything.
            context_.out << usageOf(args_.empty() ? std::string() : args_.front());
            return 0;
        }
        // Checked as a command name, so --version must come first once the global options are
        // removed.
        if (name == "--version") {
            context_.out << "lumeno-signs " << LUMENO_VERSION << "\n";
            return 0;
        }
        throw CommandError{2, "unknown command \"" + name + "\""};
    }

private:
    // Requires args_ not to be empty.
    std::string next()
    {
        std::string first = std::move(args_.front());
        args_.erase(args_.begin());
        return first;
    }

    // Removes "--name VALUE" from the arguments; false when it is not there.
    bool takeOption(const std::string& name, std::string& value)
    {
        // Only the first occurrence is taken. The next argument is its value even when it starts
        // with a dash, and a second occurrence stays among the arguments.
        for (auto it = args_.begin(); it != args_.end(); ++it) {
            if (*it == name) {
                if (std::next(it) == args_.end()) {
                    throw CommandError{2, name + " needs a value"};
                }
                value = *std::next(it);
                args_.erase(it, it + 2);
                return true;
            }
        }
        return false;
    }

    bool takeFlag(const std::string& name)
    {
        // Only the first occurrence is removed.
        const auto found = std::find(args_.begin(), args_.end(), name);
        if (found == args_.end()) {
            return false;
        }
        args_.erase(found);
        return true;
    }

    void expectArguments(std::size_t least, std::size_t most) const
    {
        // Both bounds are inclusive.
        if (args_.size() < least || args_.size() > most) {
            throw CommandError{2, "wrong number of arguments; see lumeno-signs --help"};
        }
    }

    // A password file that is refused is named on stderr and skipped.
    std::vector<platform::FoundSecret> findPasswords() const
    {
        // The callback runs once for each refused file, and the flag it sets changes the wording
        // of noPasswordFound.
        return platform::readSecretFiles(passwordFiles_, [this](const std::string& line) {
            context_.err << "lumeno-signs: " << line << "\n";
            passwordFileRefused_ = true;
        });
    }

    // Why no password was found, after "in" and the quoted file names.
    std::string noPasswordFound() const
    {
        return passwordFileRefused_ ? "no password file that can be used" : "no database password";
    }

    // The password files read, or every one looked for; for messages, to be put in quotes.
    std::string passwordFileNames() const
    {
        std::string names;
        // With files x and y this gives x" or "y, which the caller puts in quotes; once files were
        // read, only those are named.
        for (const std::string& path : passwordFilesRead_.empty() ? passwordFiles_ : passwordFilesRead_) {
            names += (names.empty() ? "" : "\" or \"") + path;
        }
        return names;
    }

    // Installed, a new database gets the user's own password, never the shared one beside the sample;
    // a chosen --password-file is used as it is.
    bool ownPasswordOnly() const { return context_.installed && !passwordFileChosen_; }

    // The user's own password file: the first of the installed lookup order, when there is a second.
    const std::string& ownPasswordFile() const
    {
        // The lookup order needs at least two files: the user's own comes first and the last is
        // the one kept by the installed sample.
        if (passwordFiles_.size() < 2) {
            throw CommandError{1, "there is no settings folder of your own to keep a password file in"};
        }
        return passwordFiles_.front();
    }

    struct OwnPassword
    {
        std::string secret;
        bool created;
    };

    // The user's own password, made first when the user has no password file.
    OwnPassword ownPassword() const
    {
        const std::string& own = ownPasswordFile();
        // Set before reading, so any message from here on names only this file.
        passwordFilesRead_ = {own};
        platform::SecretRead read = platform::readSecretFile(own);
        if (read.secret) {
            return {std::move(*read.secret), false};
        }
        // A refusal means the file is there but cannot be used; no secret and no refusal means
        // there is no file, so one is made.
        if (!read.refusal.empty()) {
            throw CommandError{1, "the password file \"" + own + "\" cannot be used: " + read.refusal};
        }
        std::string password = generatePassword(context_.random);
        createPasswordFile(own, password);
        return {std::move(password), true};
    }

    void createPasswordFile(const std::string& path, const std::string& password) const
    {
        // An installed tool's first choice is the user's settings folder, which may not be there yet.
        if (const std::filesystem::path folder = platform::utf8Path(path).parent_path(); !folder.empty()) {
            (void)platform::makePrivateFolders(platform::utf8String(folder));
        }
        // The parent folder is made first; its result is not checked, since a failure shows when
        // the file cannot be created.
        if (!platform::createSecretFile(path, password)) {
            throw CommandError{1, "cannot create the password file \"" + path + "\""};
        }
        context_.out << "created the password file " << path << " (" << kWhoCanReadANewPasswordFile << ")";
        if (ownPasswordOnly()) {
            // The last file of the lookup order is the sample's, which keeps its own password.
            context_.out << "; the sample database keeps its own password in " << passwordFiles_.back();
        }
        context_.out << "\n";
    }

    // The password new databases get: it must be there and fit Jet's 20 characters.
    std::string passwordForNewDatabase() const
    {
        std::string password;
        if (ownPasswordOnly()) {
            password = ownPassword().secret;
        } else if (std::vector<platform::FoundSecret> found = findPasswords(); !found.empty()) {
            passwordFilesRead_ = {found.front().path};
            password = std::move(found.front().secret);
        }
        // An empty secret counts as none, so a new database never gets an empty password.
        if (password.empty()) {
            throw CommandError{1, noPasswordFound() + " in \"" + passwordFileNames() +
                                      "\" (run lumeno-signs new-password)"};
        }
        refuseLongPassword(password);
        return password;
    }

    void refuseLongPassword(const std::string& password) const
    {
        // Length is counted in UTF-16 code units, so a character outside the Basic Multilingual
        // Plane counts as two.
        if (platform::jet::utf8ToUtf16(password).size() > platform::jet::kMaxPasswordCharacters) {
            throw CommandError{1, "the password in \"" + passwordFileNames() + "\" is longer than " +
                                      std::to_string(platform::jet::kMaxPasswordCharacters) +
                                      " characters, more than an Access database can hold"};
        }
    }

    // Opens with each readable password file's password in lookup order until one is accepted, once per
    // password; without any, opens without one.
    template <typename Open>
    auto openWithEachPassword(const std::string& path, const Open& open) const
    {
        // The files are read once. With none found, i = 0 opens with an empty password; a refused
        // password moves on only while another one is left.
        const std::vector<platform::FoundSecret> found = findPasswords();
        for (std::size_t i = 0;; ++i) {
            try {
                return open(i < found.size() ? found[i].secret : std::string());
            } catch (const platform::Failure& failure) {
                // Any other failure, or a refusal of the last password, records every file found
                // and is explained. explainPasswordFailure throws a CommandError for a refusal;
                // other failures are thrown again as they are.
                if (failure.status() == platform::status::kAuthenticationFailed && i + 1 < found.size()) {
                    continue;
                }
                for (const platform::FoundSecret& read : found) {
                    passwordFilesRead_.push_back(read.path);
                }
                explainPasswordFailure(failure, path, !found.empty());
                throw;
            }
        }
    }

    // Opens any Jet 3 or Jet 4 file; one without a password needs no password file.
    platform::jet::Database openDatabase(const std::string& path) const
    {
        // The return type of the lambda is the result of openWithEachPassword.
        return openWithEachPassword(path, [&path](const std::string& password) {
            return platform::jet::Database::openFile(path, password);
        });
    }

    // A refused password says which password file was tried, never the password.
    void explainPasswordFailure(const platform::Failure& failure, const std::string& path,
                                bool hadPassword) const
    {
        // Only a refused password gets a message of its own; anything else goes up unchanged.
        if (failure.status() != platform::status::kAuthenticationFailed) {
            return;
        }
        if (!hadPassword) {
            throw CommandError{1, "\"" + path + "\" has a database password and there is " +
                                      noPasswordFound() + " in \"" + passwordFileNames() +
                                      "\" (use --password-file PATH)"};
        }
        throw CommandError{1, "the password does not match \"" + path + "\" (password file \"" +
                                  passwordFileNames() + "\")"};
    }

    int create()
    {
        // Options are taken before the arguments are counted, so they may stand anywhere after the
        // command.
        const bool force = takeFlag("--force");
        TextEncoding encoding;
        if (std::string name; takeOption("--encoding", name)) {
            std::optional<TextEncoding> named = encodingNamed(name);
            if (!named) {
                throw CommandError{2, "unknown encoding \"" + name + "\"; known: " + kEncodingNames};
            }
            encoding = std::move(*named);
        }
        expectArguments(2, 2);
        const std::string database = args_[0];
        const std::string source = args_[1];
        // The source is read, decoded and parsed in full before anything is written, so a bad
        // source leaves the database untouched.
        const platform::FileContents file = context_.files.readWhole(source);
        if (file.status != platform::ReadStatus::Ok) {
            throw CommandError{1, "cannot read \"" + source + "\""};
        }
        const DecodedText text = decodeText(file.bytes, encoding);
        if (!text.error.empty()) {
            throw CommandError{1, source + ":" + text.error};
        }
        ParseResult parsed = parseSignText(text.utf8, formatOfFileName(source));
        if (!parsed.error.empty()) {
            throw CommandError{1, source + ": " + parsed.error};
        }
        // Checked before a password is looked up, so a refusal here never creates a password file.
        if (!force && std::filesystem::exists(platform::utf8Path(database))) {
            throw CommandError{1, "\"" + database + "\" exists; add --force to replace it"};
        }
        // makeSignDatabase throws a Failure for a row the file cannot hold; runSignsCommand
        // reports it with status 1.
        const std::vector<std::uint8_t> bytes =
            makeSignDatabase(parsed.rows, passwordForNewDatabase(), jetDaysNow());
        const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Without --force, createWhole is used, so a file that appeared since the check above is
        // not overwritten.
        if (!(force ? context_.files.replaceWhole(database, content)
                    : context_.files.createWhole(database, content))) {
            std::error_code unknown;
            // The error_code form keeps this test from throwing; "add --force" is suggested only
            // when the file exists now.
            const bool exists = std::filesystem::exists(platform::utf8Path(database), unknown);
            throw CommandError{1, "\"" + database + "\" cannot be written: " + context_.files.lastFailure() +
                                      (!force && exists ? "; add --force to replace it" : "")};
        }
        context_.out << "created " << database << " with " << parsed.rows.size() << " signs\n";
        return 0;
    }

    int exportSigns()
    {
        std::string tableName;
        const bool anyTable = takeOption("--table", tableName);
        expectArguments(1, 2);
        // The database is opened before the output is set up, so a database that does not open
        // writes nothing.
        const platform::jet::Database database = openDatabase(args_[0]);
        const bool toFile = args_.size() == 2;
        // stdout is always TSV; only a file name can ask for CSV.
        const TextFormat format = toFile ? formatOfFileName(args_[1]) : TextFormat::Tsv;
        ExportOutput output(context_.out, context_.files, toFile ? std::optional(args_[1]) : std::nullopt);
        if (format == TextFormat::Csv) {
            // CSV output starts with a UTF-8 byte order mark, TSV output with none.
            output.write(std::string(kUtf8ByteOrderMark));
        }
        if (anyTable) {
            exportTable(database, tableName, format, output);
        } else {
            exportSignRows(database, format, output);
        }
        // Reached only when every row was read; a throw before this leaves an existing file as it
        // was.
        output.commit();
        return 0;
    }

    void exportTable(const platform::jet::Database& database, const std::string& name, TextFormat format,
                     ExportOutput& output) const
    {
        const platform::jet::Table table = database.table(name);
        // cells holds the column names first, then is refilled for each row, one cell per column.
        std::vector<TextCell> cells;
        for (const platform::jet::Column& column : table.columns()) {
            cells.push_back(column.name);
            if (!column.supported()) {
                context_.err << "lumeno-signs: warning: column \"" << column.name << "\" of \""
                             << table.name() << "\" is of a type this tool cannot read ("
                             << platform::jet::columnTypeName(column.type) << "); it is exported as Null\n";
            }
        }
        output.write(formatTextLine(cells, format));
        platform::jet::RowCursor cursor = table.rows();
        while (cursor.next()) {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                cells[i] = exportText(cursor.value(i));
            }
            output.write(formatTextLine(cells, format));
        }
        // Called after the cursor is exhausted, so rowsRead counts every row.
        warnOfMissingRows(table, cursor.rowsRead());
    }

    void exportSignRows(const platform::jet::Database& database, TextFormat format,
                        ExportOutput& output) const
    {
        // The reader checks the table's shape in its constructor, before the header is written.
        SignRowReader rows(database);
        output.write(formatSignHeader(format));
        while (rows.next()) {
            output.write(formatSignLine(rows.row(), format));
        }
        warnOfMissingRows(rows.table(), rows.rowsRead());
    }

    // Fewer rows than the definition counts hints at lost data pages; more is what other writers leave.
    void warnOfMissingRows(const platform::jet::Table& table, std::uint64_t rowsRead) const
    {
        // Only fewer rows than stored gives a warning.
        if (rowsRead < table.storedRowCount()) {
            context_.err << "lumeno-signs: warning: table \"" << table.name() << "\" holds " << rowsRead
                         << " rows; its table definition says " << table.storedRowCount() << "\n";
        }
    }

    int tables()
    {
        expectArguments(1, 1);
        const platform::jet::Database database = openDatabase(args_[0]);
        // Each table is read to its end only to count its rows for the warning.
        for (const std::string& name : database.tableNames()) {
            context_.out << name << "\n";
            const platform::jet::Table table = database.table(name);
            platform::jet::RowCursor cursor = table.rows();
            while (cursor.next()) {
            }
            warnOfMissingRows(table, cursor.rowsRead());
        }
        return 0;
    }

    int check()
    {
        expectArguments(1, 1);
        const platform::jet::Database database = openDatabase(args_[0]);
        SignRowReader rows(database);
        // Each problem goes to stdout as it is found; the count goes to stderr, and the exit
        // status is 1.
        SignCheck check([this](const std::string& problem) { context_.out << problem << "\n"; });
        while (rows.next()) {
            check.add(rows.row());
        }
        warnOfMissingRows(rows.table(), rows.rowsRead());
        // Called after every row has been added.
        check.finish();
        if (check.problems() != 0) {
            context_.err << "lumeno-signs: " << check.problems() << " problems in " << args_[0] << "\n";
            return 1;
        }
        context_.out << "ok: every one of the " << kCopticDays << " Coptic days has one complete sign\n";
        return 0;
    }

    int show()
    {
        std::string dateText;
        // The default database lies in the tool folder's Database folder; --db replaces it.
        std::string database = platform::joinedPath(context_.toolFolder, "/Database/Velmora.mdb");
        const bool dated = takeOption("--date", dateText);
        // Options are taken by name, so --date and --db may come in either order.
        takeOption("--db", database);
        expectArguments(0, 0);

        platform::CivilDate date{};
        if (dated) {
            const auto parsed = parseIsoDate(dateText);
            if (!parsed) {
                throw CommandError{2, "--date must be a date written YYYY-MM-DD, not \"" + dateText + "\""};
            }
            date = *parsed;
        } else {
            date = context_.clock.today();
        }

        // The same connection, conversion and lookup as lumeno's sign window.
        platform::jet::JetConnection connection;
        // Each password found builds a new connection string and tries to open; the lambda returns
        // nothing, so neither does this call.
        openWithEachPassword(database, [&](const std::string& password) {
            connection.setConnectionString(lumeno::DatabaseConnectionString(database, password));
            connection.open();
        });
        const FixedDate clock(date);
        // DaySign reads today from FixedDate, so it looks up the chosen date.
        lumeno::DaySign daySign(connection, clock);
        const std::string sign = daySign.Getlumeno();
        const lumeno::CopticDate coptic = lumeno::GetCopticDate(date);

        context_.out << "date: " << isoDate(date) << "\n"
                     << "coptic: " << coptic.day << " " << coptic.month << " " << coptic.year << " (day "
                     << coptic.day << " of " << lumeno::copticMonthName(coptic.month) << " " << coptic.year
                     << ")\n"
                     << "sign: " << sign << "\n";
        return 0;
    }

    int newPassword()
    {
        expectArguments(0, 0);
        // Installed without --password-file, only the user's own file counts, created when it is
        // missing.
        if (ownPasswordOnly()) {
            const OwnPassword own = ownPassword();
            // An existing password that is too long still fails, although the file is kept.
            refuseLongPassword(own.secret);
            if (!own.created) {
                context_.out << "kept the existing password file " << ownPasswordFile() << "\n";
            }
            return 0;
        }
        const std::vector<platform::FoundSecret> existing = findPasswords();
        if (existing.empty()) {
            // With --password-file, front() is the chosen file; otherwise it is the first of the
            // lookup order.
            createPasswordFile(passwordFiles_.front(), generatePassword(context_.random));
            return 0;
        }
        passwordFilesRead_ = {existing.front().path};
        refuseLongPassword(existing.front().secret);
        context_.out << "kept the existing password file " << existing.front().path << "\n";
        return 0;
    }

    // lumeno.ini as lumeno reads it at its next start, and what becomes of it.
    enum class SettingsState
    {
        Read,
        Missing,
        Unreadable,
        Unusable
    };

    static const char* describe(SettingsState state)
    {
        switch (state) {
        case SettingsState::Read:
            return "read";
        case SettingsState::Missing:
            return "not there yet; lumeno starts with the defaults";
        case SettingsState::Unreadable:
            return "cannot be read; lumeno starts with the defaults";
        case SettingsState::Unusable:
            // Falls through to the return after the switch, so every state has a text.
            break;
        }
        return "cannot be used; lumeno replaces it with the defaults";
    }

    struct LumenoSettings
    {
        std::string path;
        SettingsState state;
        lumeno::Settings settings;
    };

    // How lumeno reads and writes its settings, through these files.
    lumeno::SettingsEnvironment lumenoSettingsEnvironment(platform::FileStore& files) const
    {
        return {context_.toolFolder, files, *context_.codec,        *context_.regional,
                context_.clock,      {},    context_.settingsFolder};
    }

    LumenoSettings readLumenoSettings() const
    {
        // lumenoSettingsEnvironment dereferences codec and regional, so both are checked before
        // any use.
        if (context_.settingsFolder.empty() || context_.codec == nullptr || context_.regional == nullptr) {
            throw CommandError{1, "there is no settings folder to keep lumeno.ini in"};
        }
        LumenoSettings found;
        lumeno::FrmFonts fonts;
        // ModIni reads through UnwrittenFiles, so reading never changes lumeno.ini; a write it
        // attempts marks the file as one lumeno would replace.
        UnwrittenFiles files(context_.files);
        lumeno::ModIni ini(found.settings, fonts, lumenoSettingsEnvironment(files));
        found.path = ini.settingsFilePath();
        // The file's own read status tells Missing from Unreadable.
        const platform::ReadStatus status = context_.files.readWhole(found.path).status;
        ini.ReadSettings();
        // The tests run in order: a missing file is Missing even when lumeno would write defaults,
        // and a file read fine but rewritten is Unusable.
        found.state = status == platform::ReadStatus::NotFound ? SettingsState::Missing
                      : status != platform::ReadStatus::Ok     ? SettingsState::Unreadable
                      : files.wouldWrite                       ? SettingsState::Unusable
                                                               : SettingsState::Read;
        return found;
    }

    // Sets line 1 of lumeno.ini, written as lumeno writes a text, and leaves every other byte as it is.
    int use()
    {
        expectArguments(1, 1);
        std::error_code unknown;
        // The path is made absolute for lumeno.ini; when that fails it is empty, which the next
        // check refuses.
        const std::string database =
            platform::utf8String(std::filesystem::absolute(platform::utf8Path(args_[0]), unknown));
        if (database.empty() || database.find_first_of("\r\n") != std::string::npos) {
            throw CommandError{1, "\"" + args_[0] +
                                      "\" cannot be kept in lumeno.ini, which holds one value a line"};
        }
        {
            // The database must open and every sign row must read before lumeno.ini is touched;
            // both objects go out of scope at the end of the block.
            const platform::jet::Database opened = openDatabase(database);
            SignRowReader rows(opened);
            while (rows.next()) {
            }
        }

        const LumenoSettings lumenoIni = readLumenoSettings();
        // An Unreadable or Unusable lumeno.ini is left alone.
        if (lumenoIni.state != SettingsState::Read && lumenoIni.state != SettingsState::Missing) {
            throw CommandError{1, lumenoIni.path + " " + describe(lumenoIni.state) + "; it is left as it is"};
        }
        // Its next save would write its own line 1 over this one.
        if (context_.instances != nullptr && context_.instances->isClaimed(lumenoIni.path)) {
            throw CommandError{1, "a lumeno runs on " + lumenoIni.path + "; close the sign first"};
        }
        lumeno::SettingsFieldWriter line;
        // The path is written as lumeno writes a text field, then turned into the system code page
        // and back; any difference means a character the code page lacks.
        line.writeText(database);
        const std::string encoded = context_.codec->toSystem(line.text());
        if (context_.codec->toInternal(encoded) != line.text()) {
            throw CommandError{1, "\"" + database +
                                      "\" holds characters that lumeno.ini's code page cannot hold"};
        }

        platform::FolderMakingFileStore files(context_.files);
        // Without a lumeno.ini, lumeno's own defaults are written with this database path.
        if (lumenoIni.state == SettingsState::Missing) {
            lumeno::Settings settings;
            lumeno::FrmFonts fonts;
            lumeno::ModIni ini(settings, fonts, lumenoSettingsEnvironment(files));
            ini.SetDefaultSettings();
            settings.DatabasePath = database;
            ini.WriteSettings();
        } else {
            // Replaces the bytes before the first CR or LF with the encoded field's first line,
            // keeping the rest; a file with no line end is replaced whole. For example,
            // "old\r\nrest" becomes the new path followed by "\r\nrest".
            std::string bytes = context_.files.readWhole(lumenoIni.path).bytes;
            bytes.replace(0, std::min(bytes.find_first_of("\r\n"), bytes.size()),
                          encoded.substr(0, encoded.find_first_of("\r\n")));
            (void)files.replaceWhole(lumenoIni.path, bytes);
        }
        // Whether the write worked is judged only by reading the file back: it must be usable and
        // name exactly this database.
        const LumenoSettings written = readLumenoSettings();
        if (written.state != SettingsState::Read || written.settings.DatabasePath != database) {
            throw CommandError{1, "cannot write " + lumenoIni.path +
                                      (files.lastFailure().empty() ? "" : ": " + files.lastFailure())};
        }
        context_.out << lumenoIni.path << " now names " << database << "\n";
        return 0;
    }

    // What lumeno would use in this mode, and whether each opens; fails when the database does not.
    int where()
    {
        expectArguments(0, 0);
        // A Missing file still yields lumeno's defaults, so the database shown is the one lumeno
        // would use.
        const LumenoSettings lumenoIni = readLumenoSettings();
        context_.out << "lumeno.ini: " << lumenoIni.path << " (" << describe(lumenoIni.state) << ")\n";

        const std::string& database = lumenoIni.settings.DatabasePath;
        std::string opens = "opens";
        bool opened = true;
        // Both kinds of error are caught, so the report goes on to list the password files.
        try {
            (void)openDatabase(database);
        } catch (const CommandError& error) {
            opens = "does not open: " + error.message;
            opened = false;
        } catch (const platform::Failure& failure) {
            opens = "does not open: " + failure.description();
            opened = false;
        }
        context_.out << "database: " << database << " (" << opens << ")\n";

        // Every file of the lookup order is reported, each with its own password tried alone.
        for (const std::string& path : passwordFiles_) {
            const platform::SecretRead read = platform::readSecretFile(path);
            std::string state = read.secret            ? passwordOpens(database, *read.secret)
                                : read.refusal.empty() ? "not there"
                                                       : "skipped: " + read.refusal;
            context_.out << "password file: " << path << " (" << state << ")\n";
        }
        return opened ? 0 : 1;
    }

    static std::string passwordOpens(const std::string& database, const std::string& password)
    {
        try {
            (void)platform::jet::Database::openFile(database, password);
            return "opens the database";
        } catch (const platform::Failure& failure) {
            // Only an authentication failure counts against the password; any other failure
            // reports the file as readable.
            return failure.status() == platform::status::kAuthenticationFailed ? "does not open the database"
                                                                               : "readable";
        }
    }

    // Shrinks as options and the command name are taken off.
    std::vector<std::string> args_;
    const CommandContext& context_;
    std::vector<std::string> passwordFiles_;
    bool passwordFileChosen_ = false;
    // These two are set by const methods while passwords are tried and are read only to build
    // messages.
    mutable std::vector<std::string> passwordFilesRead_; // for messages
    mutable bool passwordFileRefused_ = false;
};

} // namespace

int runSignsCommand(const std::vector<std::string>& arguments, const CommandContext& context)
{
    try {
        // The Command takes its own copy of the arguments; each exception kind below ends in a
        // message and a status of 1 or 2.
        return Command(arguments, context).run();
    } catch (const CommandError& error) {
        context.err << "lumeno-signs: " << error.message << "\n";
        if (error.status == 2) {
            // Only usage errors, status 2, are followed by the whole usage.
            context.err << kUsage;
        }
        return error.status;
    } catch (const platform::Failure& failure) {
        context.err << "lumeno-signs: " << failure.description() << "\n";
        return 1;
    } catch (const std::exception& exception) {
        context.err << "lumeno-signs: " << exception.what() << "\n";
        return 1;
    }
}

} // namespace signs
