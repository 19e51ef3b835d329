/*
 * Provides in-memory fakes of the platform ports, which tests fill through public fields and read
 * back afterwards. Each fake records the calls made on it, such as paths written, messages shown,
 * files claimed and connection strings set. Scripted queues and sets decide the answers, with a
 * fixed success or cancel once a queue runs dry. Failures are injected by naming a path in a set,
 * queueing a Failure, or mapping an attempt number to an exception.
 */
#pragma once

// Fakes of the platform ports for tests: they record what they are asked and fail on demand.

#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Failure.h"
#include "platform/FileStore.h"
#include "platform/ProgramServices.h"
#include "platform/RegionalSettings.h"
#include "platform/SingleInstance.h"
#include "platform/TextCodec.h"
#include "platform/VersionProbe.h"

#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::testing {

// Files live in the files map, and a committed writer stores straight into it, so later reads of
// the same fake see what was written.
class FakeFileStore : public FileStore
{
public:
    FileContents readWhole(const std::string& path) const override
    {
        // unreadable is checked first, so a path that is both stored and unreadable reads as
        // Failed.
        if (unreadable.count(path) != 0) {
            return {ReadStatus::Failed, {}};
        }
        const auto found = files.find(path);
        if (found == files.end()) {
            return {ReadStatus::NotFound, {}};
        }
        return {ReadStatus::Ok, found->second};
    }

    std::unique_ptr<FileWriter> startWriting(const std::string& path, WriteMode mode) override
    {
        // Counts writers started, not commits, so a write whose commit fails still counts.
        ++writeAttempts;
        if (writeLog != nullptr) {
            writeLog->push_back("write " + path);
        }
        return std::make_unique<Writer>(*this, path, mode);
    }

    std::map<std::string, std::string> files;
    std::set<std::string> readOnly;
    std::set<std::string> unreadable;
    int writeAttempts = 0;
    std::vector<std::string>* writeLog = nullptr; // when set, every write is noted there too

private:
    class Writer final : public FileWriter
    {
    public:
        Writer(FakeFileStore& store, std::string path, WriteMode mode)
            : store_(store), path_(std::move(path)), mode_(mode)
        {}
        bool write(std::string_view bytes) override
        {
            // Bytes are only collected here; nothing reaches the store until commit.
            bytes_ += bytes;
            return true;
        }
        bool commit() override
        {
            // A read-only path fails before the CreateOnly check, so it reports the file system
            // message even when the file also exists.
            if (store_.readOnly.count(path_) != 0) {
                failure_ = "Read-only file system";
                return false;
            }
            // CreateOnly fails on a path already present; every other mode overwrites it.
            if (mode_ == WriteMode::CreateOnly && store_.files.count(path_) != 0) {
                failure_ = "File exists";
                return false;
            }
            store_.files[path_] = std::move(bytes_);
            return true;
        }
        std::string failure() const override { return failure_; }

    private:
        FakeFileStore& store_;
        std::string path_;
        WriteMode mode_;
        std::string bytes_;
        std::string failure_;
    };
};

class FixedClock : public Clock
{
public:
    CivilDate today() const override { return date; }
    CivilDate date{2026, 12, 5};
};

// Month/day/year with a four-digit year, and ISO, like an en-US desktop.
// An NT 6 system, or with platformId 1 a Windows 98 one, which has no translucent windows.
class FakeVersionProbe : public VersionProbe
{
public:
    // The argument is ignored; platformId 2 reports major version 6, and any other value reports
    // 4.
    std::optional<OsVersionInfo> getVersion(bool) const override
    {
        OsVersionInfo info;
        info.platformId = platformId;
        info.majorVersion = platformId == 2 ? 6 : 4;
        return info;
    }
    std::uint32_t platformId = 2;
};

class FakeRegionalSettings : public RegionalSettings
{
public:
    std::string formatShortDate(const CivilDate& date) const override
    {
        return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" + std::to_string(date.year);
    }
    std::optional<CivilDate> parseDate(std::string_view text) const override
    {
        const std::string copy(text);
        CivilDate date;
        char end = 0;
        // The trailing %c makes text with anything after the last number scan four items and fail,
        // for example "1/2/3x". The second form reads year-month-day, and both forms must pass
        // isValidDate.
        if (std::sscanf(copy.c_str(), "%d/%d/%d%c", &date.month, &date.day, &date.year, &end) == 3 ||
            std::sscanf(copy.c_str(), "%d-%d-%d%c", &date.year, &date.month, &date.day, &end) == 3) {
            if (isValidDate(date)) {
                return date;
            }
        }
        return std::nullopt;
    }
};

class IdentityCodec : public TextCodec
{
public:
    std::string toInternal(std::string_view text) const override { return std::string(text); }
    std::string toSystem(std::string_view text) const override { return std::string(text); }
};

struct ShownMessage
{
    std::string text;
    std::string title;
    MessageButtons buttons;
    MessageIcon icon;
};

class FakeMessageBoxes : public MessageBoxService
{
public:
    MessageAnswer show(const std::string& text, const std::string& title, MessageButtons buttons,
                       MessageIcon icon) override
    {
        shown.push_back({text, title, buttons, icon});
        // The call is recorded before the answer is chosen, so shown also holds the calls answered
        // by default.
        if (answers.empty()) {
            return MessageAnswer::Ok;
        }
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<ShownMessage> shown;
    std::deque<MessageAnswer> answers; // then OK
};

class FakeFileOpenDialog : public FileOpenDialog
{
public:
    std::string showOpen(const FileOpenRequest& request) override
    {
        requests.push_back(request);
        // An empty string stands for a cancelled choice; the request is recorded either way.
        if (choices.empty()) {
            return {};
        }
        std::string choice = choices.front();
        choices.pop_front();
        return choice;
    }

    std::vector<FileOpenRequest> requests;
    std::deque<std::string> choices; // then cancel
};

// Thrown by FakeProgramServices::endNow so a test sees where the process would have stopped.
struct ProgramEnded
{};

class FakeProgramServices : public ProgramServices
{
public:
    std::string programFolder() const override { return folder; }
    void setHelpFile(const std::string& path) override { helpFile = path; }
    // Throwing keeps the [[noreturn]] promise while the test catches ProgramEnded and goes on.
    [[noreturn]] void endNow() override { throw ProgramEnded{}; }

    std::string folder = "/opt/lumeno";
    std::string helpFile;
};

// Claims that other processes hold, as listed; records what was claimed and asked.
class FakeSingleInstance : public SingleInstance
{
public:
    // Every claim is recorded, and it succeeds unless the file is listed as held by another
    // process.
    bool claim(const std::string& settingsFile) override
    {
        claimed.push_back(settingsFile);
        return heldElsewhere.count(settingsFile) == 0;
    }
    void whenAskedToFront(std::function<void()> toFront) override { this->toFront = std::move(toFront); }
    // Succeeds only when another process holds the file; the stored toFront callback is not called
    // here.
    bool askHolderToFront(const std::string& settingsFile) override
    {
        askedToFront.push_back(settingsFile);
        return heldElsewhere.count(settingsFile) != 0;
    }
    bool isClaimed(const std::string& settingsFile) override
    {
        return heldElsewhere.count(settingsFile) != 0;
    }

    std::set<std::string> heldElsewhere;
    std::vector<std::string> claimed;
    std::vector<std::string> askedToFront;
    std::function<void()> toFront;
};

// A connection whose opens succeed or fail as scripted.
class FakeConnection : public Connection
{
public:
    // Refused while open, like the real connection; otherwise every string is recorded, repeats
    // included.
    void setConnectionString(const std::string& text) override
    {
        if (open_) {
            throw Failure(status::kObjectOpen,
                          "The connection string cannot change while the database is open.");
        }
        connectionStrings.push_back(text);
    }
    void open() override
    {
        ++openAttempts;
        // The count rises before the lookup, so key 1 is the first attempt. A scripted exception
        // takes precedence over openResults and does not use up a queued result.
        if (const auto error = openErrors.find(openAttempts); error != openErrors.end()) {
            std::rethrow_exception(error->second);
        }
        if (!openResults.empty()) {
            const std::optional<Failure> result = openResults.front();
            openResults.pop_front();
            // A queued Failure is thrown and leaves the connection as it was; an empty entry lets
            // this attempt succeed.
            if (result) {
                throw *result;
            }
        }
        open_ = true;
    }
    bool isOpen() const override { return open_; }
    void close() override { open_ = false; }
    // No result sets are made: callers get a null pointer.
    std::unique_ptr<Recordset> createRecordset() override { return nullptr; }

    std::vector<std::string> connectionStrings;
    std::deque<std::optional<Failure>> openResults; // then success
    std::map<int, std::exception_ptr> openErrors;   // by attempt, from 1: faults that are no Failure
    int openAttempts = 0;

private:
    bool open_ = false;
};

} // namespace platform::testing
