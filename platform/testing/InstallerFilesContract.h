#pragma once

#include "Backend.h"
#include "TemporaryFolder.h"
#include "platform/InstallerFiles.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace platform::testing {

using MakeInstallerFiles = std::function<std::unique_ptr<InstallerFiles>()>;

// What every InstallerFiles backend does, in a folder of the case's own with an empty "fonts" folder. A
// backend's test instantiates it with its factory.
class InstallerFilesContract : public ::testing::TestWithParam<Backend<MakeInstallerFiles>>
{
protected:
    void SetUp() override;

    // The path of `name` in the folder, with the backend's separator.
    std::string pathOf(const std::string& name) const;
    void write(const std::string& name, const std::string& content) const;
    std::string contentOf(const std::string& name) const;

    TemporaryFolder temporary{"lumeno-installer"};
    std::unique_ptr<InstallerFiles> files;
};

} // namespace platform::testing
