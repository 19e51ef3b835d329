#include "Form1.h"

#include "platform/Failure.h"
#include "platform/testing/Fakes.h"

#include <vector>

#include <gtest/gtest.h>

namespace lumeno {
namespace {

class RecordingView : public SignWindowView
{
public:
    void setLabelCaption(const std::string& text) override { calls.push_back("caption " + text); }
    void setBackColor(std::uint32_t colour) override { calls.push_back("back " + std::to_string(colour)); }
    void setLabelForeColor(std::uint32_t colour) override
    {
        calls.push_back("fore " + std::to_string(colour));
    }
    void setLabelFont(const FontHolder& font) override { calls.push_back("font " + font.family); }
    void show() override { calls.push_back("show"); }
    std::vector<std::string> calls;
};

// A result set that answers every lookup with the same row, or fails.
class OneRow : public platform::Recordset
{
public:
    explicit OneRow(bool fail) : fail_(fail) {}
    bool isOpen() const override { return open_; }
    void close() override { open_ = false; }
    void open(const std::string&) override { open_ = true; }
    platform::FieldValue field(std::string_view name) const override
    {
        if (fail_) {
            throw platform::Failure(platform::status::kNoCurrentRecord,
                                    "No row of the database matches the query.");
        }
        return std::string(name == "4" ? "٤ كيهك" : "text");
    }

private:
    bool fail_;
    bool open_ = false;
};

class OneRowConnection : public platform::testing::FakeConnection
{
public:
    std::unique_ptr<platform::Recordset> createRecordset() override { return std::make_unique<OneRow>(fail); }
    bool fail = false;
};

class Form1Test : public testing::Test
{
protected:
    Form1Test()
    {
        settings.BackColor = std::int32_t{16777215};
        settings.ForeColor = 255;
        fonts.lblArabic = FrmFonts::lblArabicDefault;
    }

    Settings settings;
    FrmFonts fonts;
    OneRowConnection connection;
    platform::testing::FixedClock clock;
    DaySign daySign{connection, clock};
    RecordingView view;
    Form1 form{settings, fonts, daySign, view};
};

TEST_F(Form1Test, LoadsOnceThenShows)
{
    form.Show();
    form.Show();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"caption ٤ كيهك   text", "back 16777215", "fore 255",
                                                    "font Simplified Arabic", "show", "show"}));
}

TEST_F(Form1Test, AFailedLookupPassesUpAndNothingIsShown)
{
    connection.fail = true;
    EXPECT_THROW(form.Show(), platform::Failure);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(Form1Test, AColourSettingThatIsNoNumberFailsTheLoad)
{
    settings.BackColor = std::string("white");
    try {
        form.Show();
        FAIL();
    } catch (const platform::Failure& failure) {
        EXPECT_NE(failure.description().find("BackColor"), std::string::npos);
    }
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "show"), 0);
}

} // namespace
} // namespace lumeno
