#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include "TButton.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "Scenarios.h"
#include "ShownForm.h"
#include "TStaticText.h"
#include "Unit1.h"
#include "WindowTestMain.h"

// The window as a native Wayland client: shown by the compositor and calculating the worked example
// as on X11. Only the window's position is the compositor's to choose there.
class WaylandSmokeTest : public QObject {
    Q_OBJECT

private slots:
    void workedExample() {
        // Qt falls back to no other platform when one is named, but the name is checked all the same:
        // the point is that no X server takes part.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));

        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        for (auto [edit, text] : {std::pair{form.Edit1, "6000"}, {form.Edit2, "3000"}, {form.Edit3, "200"}}) {
            QTest::mouseClick(edit, Qt::LeftButton);
            QCOMPARE(edit->text(), QString());
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }

        // The list opens as a Wayland popup of the window; a click on its row picks it.
        PickRow(form, QStringLiteral("12"));

        QTest::mouseClick(form.Button1, Qt::LeftButton);

        // The worked example opens the shared table of scenarios.
        const scenarios::Scenario& worked = scenarios::All().front();
        QCOMPARE(form.StaticText21->text(), QString::fromStdString(scenarios::Localized(worked.massPerMetre)));
        QStringList expected;
        for (std::string_view result : worked.results) expected << QString::fromStdString(scenarios::Localized(result));
        QCOMPARE(ResultTexts(form), expected);

        form.close();
        QTRY_VERIFY(!form.isVisible());
    }
};

WINDOW_TEST_MAIN(WaylandSmokeTest)

#include "wayland_smoke.moc"
