/*
 * Runs chooseDesktopSession over a table of environments with fake reach checks, comparing
 * usability, the platform to set and the message for each case.
 */
#include "QtDesktopSession.h"

#include <ostream>
#include <set>

#include <gtest/gtest.h>

namespace platform::qt {
namespace {

struct SessionCase
{
    const char* name;
    DesktopEnvironment environment;
    // The same set answers both the X and the Wayland check, so a listed name opens for whichever
    // server asks.
    std::set<std::string> reachable; // displays that open
    // Answers qtHasWayland, which is read only once a Wayland display opens.
    bool qtHasWayland;
    DesktopSession expected;
};

// Lets gtest show a failing case by its name instead of its bytes.
void PrintTo(const SessionCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesktopSessions : public ::testing::TestWithParam<SessionCase>
{};

// usable, qtPlatform and tried are compared separately, so a failure shows which of them differs.
TEST_P(DesktopSessions, QtGetsAPlatformWhoseDisplayOpensOrTheProgramHearsWhatWasTried)
{
    const SessionCase& c = GetParam();
    const auto opens = [&c](const std::string& display) { return c.reachable.count(display) != 0; };
    const DesktopSession session =
        chooseDesktopSession(c.environment, {opens, opens, [&c] { return c.qtHasWayland; }});
    EXPECT_EQ(session.usable, c.expected.usable);
    EXPECT_EQ(session.qtPlatform, c.expected.qtPlatform);
    EXPECT_EQ(session.tried, c.expected.tried);
}

// Test names come from each case's name. In ExplicitListFallsToX the wayland entry fails because
// wayland-0 does not open, the xcb entry then opens, and the platform stays empty so that
// QT_QPA_PLATFORM is left alone. In WaylandWithoutQtsWayland only WAYLAND_DISPLAY is set, so the
// message has a part for each server, and the Wayland part blames the missing plugin.
INSTANTIATE_TEST_SUITE_P(
    Environments, DesktopSessions,
    ::testing::Values(
        SessionCase{"X", {"", ":0", ""}, {":0"}, false, {true, "xcb", ""}},
        SessionCase{"XBeforeWayland", {"", ":0", "wayland-0"}, {":0", "wayland-0"}, true, {true, "xcb", ""}},
        SessionCase{
            "WaylandWhereXIsGone", {"", ":99999", "wayland-0"}, {"wayland-0"}, true, {true, "wayland", ""}},
        SessionCase{"WaylandAlone", {"", "", "wayland-0"}, {"wayland-0"}, true, {true, "wayland", ""}},
        SessionCase{
            "Nothing", {"", "", ""}, {}, true, {false, "", "neither DISPLAY nor WAYLAND_DISPLAY is set"}},
        SessionCase{"DeadX",
                    {"", ":99999", ""},
                    {},
                    true,
                    {false, "", "cannot open the X display :99999; WAYLAND_DISPLAY is not set"}},
        SessionCase{
            "BothDead",
            {"", ":99999", "wayland-9"},
            {},
            true,
            {false, "", "cannot open the X display :99999; cannot open the Wayland display wayland-9"}},
        SessionCase{"WaylandWithoutQtsWayland",
                    {"", "", "wayland-0"},
                    {"wayland-0"},
                    false,
                    {false, "",
                     "DISPLAY is not set; the Wayland display wayland-0 is there but Qt's Wayland platform "
                     "(qt6-wayland) is not installed"}},
        // An explicit choice stands, and is checked only where Qt needs a display server.
        SessionCase{"ExplicitOffscreen", {"offscreen", "", ""}, {}, false, {true, "", ""}},
        SessionCase{
            "ExplicitXThatOpens", {"xcb", ":0", "wayland-0"}, {":0", "wayland-0"}, true, {true, "", ""}},
        SessionCase{"ExplicitListFallsToX", {"wayland;xcb", ":0", "wayland-0"}, {":0"}, true, {true, "", ""}},
        SessionCase{"ExplicitWaylandThatIsGone",
                    {"wayland", ":0", "wayland-9"},
                    {":0"},
                    true,
                    {false, "", "QT_QPA_PLATFORM is wayland, and cannot open the Wayland display wayland-9"}},
        SessionCase{"ExplicitXWithoutDisplay",
                    {"xcb", "", "wayland-0"},
                    {"wayland-0"},
                    true,
                    {false, "", "QT_QPA_PLATFORM is xcb, and DISPLAY is not set"}}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return info.param.name; });

} // namespace
} // namespace platform::qt
