#pragma once

#include "lumeno/settings/ModIni.h"
#include "platform/testing/Fakes.h"

namespace lumeno::testing {

// The settings of a program in /opt/lumeno, with lumeno.ini kept in a fake file store, on 2026-12-05.
struct SettingsInMemory
{
    platform::testing::FakeFileStore files;
    platform::testing::FixedClock clock;
    platform::testing::FakeRegionalSettings regional;
    platform::testing::IdentityCodec codec;
    Settings settings;
    FrmFonts fonts;
    ModIni ini{settings, fonts, {"/opt/lumeno", files, codec, regional, clock}};
};

} // namespace lumeno::testing
