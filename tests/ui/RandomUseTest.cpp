#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <array>
#include <cstdint>
#include <deque>
#include <random>

#include "Application.h"
#include "MessageDialog.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TStaticText.h"
#include "Unit1.h"
#include "calc/failures.h"
#include "calc/rebar_calc.h"
#include "WindowTestMain.h"

namespace {

// Change it, or set RANDOM_USE_SEED, to explore; a failure prints the seed that reproduces it.
constexpr std::uint32_t kDefaultSeed = 20261214;
constexpr int kActions = 10000;

// What the window should show: whatever a calculation of its own, told every selection and every
// calculation the window was told, delivered last. Its slots run after the window's handlers,
// which were connected first, so they read the controls as the handlers did.
struct Reference {
    calc::TRebarCalc calc;
    std::array<QString, 8> labels{"0", "0", "0", "0", "0", "0", "0", "0"};
    QString massPerMetre;  // the bordered box starts empty
    QStringList failures;  // as the failure box words them, in order
    int aboutClicks = 0;
    int selections = 0;
    int calculations = 0;
    int completed = 0;

    void Select(int row) {
        ++selections;
        try {
            massPerMetre = QString::fromStdString(calc.SelectDiameter(row));
        } catch (const calc::Exception& failure) {
            failures << Application::WithFullStop(QString::fromStdString(failure.Message()));
        }
    }

    void Calculate(const QString& bar, const QString& masonry, const QString& spacing) {
        ++calculations;
        try {
            calc.Calculate(bar.toStdString(), masonry.toStdString(), spacing.toStdString(),
                           [this](int slot, const std::string& text) {
                               labels.at(std::size_t(slot - 1)) = QString::fromStdString(text);
                           });
            ++completed;
        } catch (const calc::Exception& failure) {
            failures << Application::WithFullStop(QString::fromStdString(failure.Message()));
        }
    }
};

// Dismisses every modal window with a key press, as a user would, from inside the window's own
// event loop. A window that does not close after several keys is a hang: it is recorded and then
// closed by force so that the run can report it instead of stalling.
class Dismisser : public QObject {
public:
    explicit Dismisser(std::uint32_t seed) : m_random(seed) {
        connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start(5);
    }

    QStringList failureTexts;  // texts of the critical boxes seen
    int aboutDialogs = 0;
    QStringList stuck;

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !modal->windowHandle() || !modal->windowHandle()->isExposed())
            return;
        if (modal != m_current.data()) {
            m_current = modal;
            m_attempts = 0;
            if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->icon() == QMessageBox::Critical)
                failureTexts << box->text();
            else if (qobject_cast<MessageDialog*>(modal))
                ++aboutDialogs;
            else
                stuck << QStringLiteral("unexpected modal %1").arg(modal->metaObject()->className());
        }
        if (++m_attempts > 20) {
            stuck << QStringLiteral("%1 ignored %2 key presses").arg(modal->metaObject()->className()).arg(m_attempts - 1);
            modal->close();
            return;
        }
        static constexpr std::array<Qt::Key, 3> kKeys{Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space};
        QTest::keyClick(modal->windowHandle(), kKeys[m_random() % kKeys.size()]);
    }

    std::mt19937 m_random;
    QTimer m_timer;
    QPointer<QWidget> m_current;
    int m_attempts = 0;
};

}  // namespace

// Thousands of random clicks and keystrokes over the whole window: nothing may crash, hang or let a
// failure past the failure box, and after every action the results shown equal the reference's.
class RandomUseTest : public QObject {
    Q_OBJECT

private slots:
    void randomUseMatchesAReferenceCalculation();
};

void RandomUseTest::randomUseMatchesAReferenceCalculation() {
    std::uint32_t seed = kDefaultSeed;
    if (qEnvironmentVariableIsSet("RANDOM_USE_SEED")) {
        bool valid = false;
        seed = qEnvironmentVariable("RANDOM_USE_SEED").toUInt(&valid);
        QVERIFY2(valid, "RANDOM_USE_SEED must be an unsigned number");
    }
    std::mt19937 random(seed);
    auto pick = [&random](std::size_t n) { return std::size_t(random() % n); };
    auto chance = [&random](int percent) { return int(random() % 100) < percent; };

    TForm1 form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWindow* window = form.windowHandle();

    Reference reference;
    connect(form.ComboBox1, &TComboBox::Change, this, [&] { reference.Select(form.ComboBox1->ItemIndex()); });
    connect(form.Button1, &QPushButton::clicked, this,
            [&] { reference.Calculate(form.Edit1->text(), form.Edit2->text(), form.Edit3->text()); });
    connect(form.Button2, &QPushButton::clicked, this, [&] { ++reference.aboutClicks; });
    Dismisser dismisser(seed ^ 0x9e3779b9u);

    const std::array<TLabel*, 8> labels{form.Label1, form.Label2, form.Label3, form.Label4,
                                        form.Label5, form.Label6, form.Label7, form.Label8};
    const QList<QWidget*> controls = form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The inputs and buttons are where things happen; clicks elsewhere show the rest changes nothing.
    const QList<QWidget*> busy{form.Edit1, form.Edit2, form.Edit3, form.ComboBox1, form.Button1, form.Button1,
                               form.Button2};

    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    const std::array<Key, 24> keys{{
        {Qt::Key_Backspace, {}, "Backspace"},     {Qt::Key_Delete, {}, "Delete"},
        {Qt::Key_Tab, {}, "Tab"},                 {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Return, {}, "Return"},           {Qt::Key_Enter, Qt::KeypadModifier, "Enter"},
        {Qt::Key_Return, Qt::ShiftModifier, "Shift+Return"},
        {Qt::Key_Space, {}, "Space"},             {Qt::Key_Left, {}, "Left"},
        {Qt::Key_Right, {}, "Right"},             {Qt::Key_Up, {}, "Up"},
        {Qt::Key_Down, {}, "Down"},               {Qt::Key_Home, {}, "Home"},
        {Qt::Key_End, {}, "End"},                 {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
        {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"}, {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
        {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"}, {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
        {Qt::Key_Escape, {}, "Escape"},           {Qt::Key_F4, {}, "F4"},
        {Qt::Key_Down, Qt::AltModifier, "Alt+Down"}, {Qt::Key_Minus, {}, "-"},
        {Qt::Key_PageDown, {}, "PageDown"},
    }};
    const QString letters = QStringLiteral("aZxЖщ.,+$");

    std::deque<QString> recent;  // the last actions, to read when a check fails
    QElapsedTimer clock;
    clock.start();

    for (int action = 1; action <= kActions; ++action) {
        QString done;
        QWidget* popup = QApplication::activePopupWidget();
        const int kind = int(pick(100));
        if (popup && popup == form.ComboBox1->view()->window() && kind < 40) {
            // The diameter list is open: click one of its rows.
            QAbstractItemView* list = form.ComboBox1->view();
            const int row = int(pick(std::size_t(list->model()->rowCount())));
            const QModelIndex index = list->model()->index(row, 0);
            list->scrollTo(index);
            // The list ignores a release that comes too soon after the click that opened it.
            if (chance(50))
                QTest::qWait(QApplication::doubleClickInterval() + 20);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            done = QStringLiteral("click list row %1").arg(row);
        } else if (kind < 25) {
            // A click on a control, mostly the left button.
            QWidget* target = chance(70) ? busy[qsizetype(pick(std::size_t(busy.size())))]
                                         : controls[qsizetype(pick(std::size_t(controls.size())))];
            const QRect area = target->geometry();
            const QPoint at(area.left() + int(pick(std::size_t(area.width()))),
                            area.top() + int(pick(std::size_t(area.height()))));
            const Qt::MouseButton button = chance(95) ? Qt::LeftButton : Qt::RightButton;
            QTest::mouseClick(window, button, chance(10) ? Qt::ShiftModifier : Qt::NoModifier, at);
            done = QStringLiteral("%1 click on %2 at %3,%4")
                       .arg(button == Qt::LeftButton ? "left" : "right", target->objectName())
                       .arg(at.x())
                       .arg(at.y());
        } else if (kind < 30) {
            // Anywhere in the window.
            const QPoint at(int(pick(std::size_t(form.width()))), int(pick(std::size_t(form.height()))));
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            done = QStringLiteral("click window at %1,%2").arg(at.x()).arg(at.y());
        } else if (kind < 62) {
            // A number, half the time into a length box clicked first, as a user fills them in;
            // otherwise wherever the focus is.
            QString digits;
            for (std::size_t n = 1 + pick(5); n > 0; --n)
                digits += QChar(u'0' + char16_t(pick(10)));
            if (chance(10))
                digits = QStringLiteral("0");
            if (kind < 46) {
                TEdit* edit = std::array{form.Edit1, form.Edit2, form.Edit3}[pick(3)];
                QTest::mouseClick(window, Qt::LeftButton, {}, edit->geometry().center());
                done = QStringLiteral("click %1, ").arg(edit->objectName());
            }
            for (QChar digit : digits)
                QTest::keyClick(window, digit.toLatin1());
            done += QStringLiteral("type %1").arg(digits);
        } else if (kind < 67) {
            const QChar letter = letters[qsizetype(pick(std::size_t(letters.size())))];
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(letter), Qt::NoModifier);
            done = QStringLiteral("type %1").arg(letter);
        } else {
            const Key& key = keys[pick(keys.size())];
            QTest::keyClick(window, key.key, key.modifiers);
            done = QStringLiteral("key %1").arg(key.name);
        }
        QCoreApplication::processEvents();
        if (!form.isActiveWindow() && !QApplication::activePopupWidget())
            form.activateWindow();

        recent.push_back(done);
        if (recent.size() > 25)
            recent.pop_front();
        auto context = [&] {
            return QStringLiteral("seed %1 (RANDOM_USE_SEED), action %2; last actions:\n  %3")
                .arg(seed)
                .arg(action)
                .arg(QStringList(recent.begin(), recent.end()).join(QStringLiteral("\n  ")));
        };

        if (!dismisser.stuck.isEmpty())
            QFAIL(qPrintable(dismisser.stuck.join(u'\n') + u'\n' + context()));
        for (std::size_t slot = 0; slot < labels.size(); ++slot) {
            if (labels[slot]->text() != reference.labels[slot])
                QFAIL(qPrintable(QStringLiteral("Label%1 shows '%2', expected '%3'; ")
                                     .arg(slot + 1)
                                     .arg(labels[slot]->text(), reference.labels[slot]) +
                                 context()));
        }
        if (form.StaticText21->text() != reference.massPerMetre)
            QFAIL(qPrintable(QStringLiteral("StaticText21 shows '%1', expected '%2'; ")
                                 .arg(form.StaticText21->text(), reference.massPerMetre) +
                             context()));
        // A row changes only with a change raised, so a selected row's mass is always on show.
        if (const int row = form.ComboBox1->ItemIndex(); row >= 0) {
            const QString mass = QString::fromStdString(calc::TRebarCalc().SelectDiameter(row));
            if (form.StaticText21->text() != mass)
                QFAIL(qPrintable(QStringLiteral("row %1 is selected but StaticText21 shows '%2', not '%3'; ")
                                     .arg(row)
                                     .arg(form.StaticText21->text(), mass) +
                                 context()));
        }
        if (dismisser.failureTexts != reference.failures)
            QFAIL(qPrintable(QStringLiteral("failure boxes [%1], expected [%2]; ")
                                 .arg(dismisser.failureTexts.join(" | "), reference.failures.join(" | ")) +
                             context()));
        if (dismisser.aboutDialogs != reference.aboutClicks)
            QFAIL(qPrintable(QStringLiteral("%1 About dialogs for %2 clicks; ")
                                 .arg(dismisser.aboutDialogs)
                                 .arg(reference.aboutClicks) +
                             context()));
    }
    qInfo("seed %u: %d actions in %lld ms; %d diameter changes, %d calculations (%d completed), "
          "%d About dialogs",
          seed, kActions, qlonglong(clock.elapsed()), reference.selections, reference.calculations,
          reference.completed, reference.aboutClicks);
}

WINDOW_TEST_MAIN(RandomUseTest)

#include "RandomUseTest.moc"
