#pragma once

#include "Backend.h"
#include "TemporaryFolder.h"
#include "platform/InstallerFiles.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace platform::testing {

// A backend's profile files; a file named without a folder lives in `systemFolder` where the backend
// lets it choose.
using MakeProfileFiles = std::function<std::unique_ptr<ProfileFiles>(const std::string& systemFolder)>;

// What every ProfileFiles backend does, on a file in a folder of the case's own. A backend's test
// instantiates it with its factory.
class ProfileFilesContract : public ::testing::TestWithParam<Backend<MakeProfileFiles>>
{
protected:
    void SetUp() override;

    void write(const std::string& content) const;
    std::string content() const;

    TemporaryFolder temporary{"lumeno-profiles"};
    std::string path; // fontinst.inf in the folder
    std::unique_ptr<ProfileFiles> profiles;
};

} // namespace platform::testing
