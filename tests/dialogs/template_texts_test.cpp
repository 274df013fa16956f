// Every static text of the program's three dialogs shows all of its words: laid out in the
// dialog font by the rule the dialog layer draws it with, it fits the rectangle it is given, at
// the template's size and at a larger desktop font.
#include "dialogs/about_box.h"
#include "dialogs/converter_dlg.h"
#include "dialogs/find_zone_dialog.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace projkit::dialogs {

namespace {

// At the template's own size and at the larger sizes a desktop's font may ask for.
class TemplateTexts : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        if (GetParam() > 0) {
            QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), GetParam()));
        }
    }
    void TearDown() override { QApplication::setFont(original_); }

  private:
    QFont original_ = QApplication::font();
};

TEST_P(TemplateTexts, EveryStaticTextFitsItsRectangle) {
    // The converter reads no settings of the user's: a first start in a folder of its own.
    QTemporaryDir settings;
    auto converter = std::make_unique<CConverterDlg>();
    converter->SetSettingsFile(settings.filePath(QStringLiteral("projkit.ini")).toStdString());
    std::unique_ptr<platform::CDialog> dialogs[] = {
        std::move(converter), std::make_unique<CFindZoneDlg>(), std::make_unique<CAboutBox>()};
    int walked = 0;
    for (const auto& dialog : dialogs) {
        dialog->Create();
        const auto& controls = dialog->Template().controls;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].kind != platform::ControlKind::StaticText) {
                continue;
            }
            const auto* label = qobject_cast<const QLabel*>(dialog->ControlAt(static_cast<int>(i)));
            ASSERT_NE(label, nullptr);
            ++walked;
            const QString where = dialog->windowTitle() + QStringLiteral(": \"") + label->text() +
                                  QStringLiteral("\"");
            EXPECT_FALSE(label->text().isEmpty()) << where.toStdString();
            // The height the label needs for its text at its own width, and, where it does not
            // wrap, the width of its longest line.
            const int needed = label->heightForWidth(label->width());
            EXPECT_LE(needed, label->height()) << where.toStdString() << " needs " << needed
                                               << " px at " << label->width() << " px wide";
            if (!label->wordWrap()) {
                EXPECT_LE(label->sizeHint().width(), label->width()) << where.toStdString();
            }
        }
    }
    EXPECT_EQ(walked, 9 + 4 + 2);
}

// 0: the application's own font.
INSTANTIATE_TEST_SUITE_P(DesktopFont, TemplateTexts, ::testing::Values(0, 10, 12, 16, 20),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("default")
                                                    : std::to_string(info.param) + "pt";
                         });

}  // namespace

}  // namespace projkit::dialogs
