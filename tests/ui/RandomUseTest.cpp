#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWindow>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>

#include "Application.h"
#include "ModalWatcher.h"
#include "ShownForm.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TStaticText.h"
#include "WindowTestMain.h"
#include "calc/failures.h"
#include "calc/rebar_calc.h"

namespace {

// Set RANDOM_USE_SEED to explore; a failure prints the seed that reproduces it. Under CTest the
// number of actions comes from the CMake cache variable RANDOM_USE_ACTIONS, which also sets the
// test's time limits (tests/ui/CMakeLists.txt).
constexpr std::uint32_t kDefaultSeed = 20261214;
constexpr unsigned kDefaultActions = 6000;

unsigned FromEnvironment(const char* name, unsigned fallback, bool* valid) {
    *valid = true;
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name).toUInt(valid) : fallback;
}

// What the window should show, worked out by a calculation of the test's own. It learns only when
// the user picked a row or pressed Calculate (from the controls' own signals) and then reads the
// inputs off the controls, as a user would read them.
struct Reference {
    calc::TRebarCalc calc;
    std::array<QString, form::kResultSlots> results = [] {  // result n is results[n - 1]
        std::array<QString, form::kResultSlots> zeros;
        zeros.fill(QStringLiteral("0"));
        return zeros;
    }();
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
            failures << FormText(form::FailureText(failure));
        }
    }

    void Calculate(const QString& bar, const QString& masonry, const QString& spacing) {
        ++calculations;
        try {
            calc.Calculate(bar.toStdString(), masonry.toStdString(), spacing.toStdString(),
                           [this](int n, const std::string& text) {
                               results.at(std::size_t(n - 1)) = QString::fromStdString(text);
                           });
            ++completed;
        } catch (const calc::Exception& failure) {
            failures << FormText(form::FailureText(failure));
        }
    }
};

// Compares what the window shows with the reference after each action. Every control is found by its
// name, so the test does not share the window's own list of which label shows which result.
class Checker {
public:
    explicit Checker(const TForm1& form) : m_form(form) {
        for (std::size_t n = 0; n < m_results.size(); ++n) {
            m_results[n] = form.findChild<TLabel*>(QStringLiteral("Label%1").arg(n + 1));
            m_found = m_found && m_results[n];
        }
        m_massPerMetre = form.findChild<TStaticText*>(QStringLiteral("StaticText21"));
        m_found = m_found && m_massPerMetre;
    }

    bool FoundEveryControl() const { return m_found; }

    // The first difference, or an empty text when the window shows what it should.
    QString Difference(const Reference& reference, const ModalWatcher& modals) {
        if (!modals.stuck.isEmpty()) return modals.stuck.join(u'\n');
        for (std::size_t n = 0; n < m_results.size(); ++n) {
            if (m_results[n]->text() != reference.results[n])
                return QStringLiteral("Label%1 shows '%2', expected '%3'")
                    .arg(n + 1)
                    .arg(m_results[n]->text(), reference.results[n]);
        }
        if (m_massPerMetre->text() != reference.massPerMetre)
            return QStringLiteral("StaticText21 shows '%1', expected '%2'")
                .arg(m_massPerMetre->text(), reference.massPerMetre);
        // A row changes only with a change raised, so a selected row's mass is always on show.
        if (const int row = m_form.ComboBox1->currentIndex(); row >= 0) {
            const QString mass = QString::fromStdString(calc::TRebarCalc().SelectDiameter(row));
            if (m_massPerMetre->text() != mass)
                return QStringLiteral("row %1 is selected but StaticText21 shows '%2', not '%3'")
                    .arg(row)
                    .arg(m_massPerMetre->text(), mass);
        }
        for (; m_modalsChecked < modals.seen.size(); ++m_modalsChecked) {
            const SeenModal& modal = modals.seen[m_modalsChecked];
            if (modal.icon == QMessageBox::Critical) m_failureBoxes << modal.text;
            else if (modal.className == QLatin1String("MessageDialog")) ++m_aboutDialogs;
            else return QStringLiteral("unexpected modal %1").arg(modal.className);
        }
        if (m_failureBoxes != reference.failures)
            return QStringLiteral("failure boxes [%1], expected [%2]")
                .arg(m_failureBoxes.join(" | "), reference.failures.join(" | "));
        if (m_aboutDialogs != reference.aboutClicks)
            return QStringLiteral("%1 About dialogs for %2 clicks").arg(m_aboutDialogs).arg(reference.aboutClicks);
        return {};
    }

private:
    const TForm1& m_form;
    std::array<TLabel*, form::kResultSlots> m_results{};
    TStaticText* m_massPerMetre = nullptr;
    bool m_found = true;
    qsizetype m_modalsChecked = 0;
    QStringList m_failureBoxes;
    int m_aboutDialogs = 0;
};

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};

const std::array<Key, 24> kKeys{{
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

// The user's hands: each action does one thing to the window, as a user would, and says what it did.
class User {
public:
    User(TForm1& form, std::uint32_t seed) : m_form(form), m_window(form.windowHandle()), m_random(seed) {}

    QString Act() {
        // An open diameter list is often used: a click on one of its rows.
        if (QApplication::activePopupWidget() == m_form.ComboBox1->view()->window() && Chance(40))
            return ClickAListRow();
        int kind = int(Pick(100));
        for (const Weighted& entry : kActions) {
            if (kind < entry.weight) return (this->*entry.action)();
            kind -= entry.weight;
        }
        return PressAKey();
    }

private:
    using Action = QString (User::*)();
    struct Weighted {
        int weight;
        Action action;
    };
    static const std::array<Weighted, 8> kActions;

    std::size_t Pick(std::size_t n) { return std::size_t(m_random() % n); }
    bool Chance(int percent) { return int(m_random() % 100) < percent; }

    QString Number() {
        if (Chance(10)) return QStringLiteral("0");
        QString digits;
        for (std::size_t n = 1 + Pick(5); n > 0; --n) digits += QChar(u'0' + char16_t(Pick(10)));
        return digits;
    }

    void Type(const QString& digits) {
        for (QChar digit : digits) QTest::keyClick(m_window, digit.toLatin1());
    }

    void Click(QWidget* control) { QTest::mouseClick(m_window, Qt::LeftButton, {}, control->geometry().center()); }

    QString FillInAndCalculate() {
        QString done = QStringLiteral("calculate");
        for (TEdit* edit : {m_form.Edit1, m_form.Edit2, m_form.Edit3}) {
            Click(edit);  // a click empties the box
            const QString number = Number();
            Type(number);
            done += u' ' + number;
        }
        Click(m_form.Button1);
        return done;
    }

    // Tab from the spacing box to the diameter box, open its list and choose a row with the keys.
    QString PickADiameter() {
        Click(m_form.Edit3);
        QTest::keyClick(m_window, Qt::Key_Tab);
        QTest::keyClick(m_window, Qt::Key_Down, Qt::AltModifier);
        if (QApplication::activePopupWidget() != m_form.ComboBox1->view()->window())
            return QStringLiteral("click Edit3, Tab, Alt+Down: no list");
        QAbstractItemView* list = m_form.ComboBox1->view();
        const int row = int(Pick(std::size_t(list->model()->rowCount())));
        QTest::keyClick(list, Qt::Key_Home);
        for (int n = 0; n < row; ++n) QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        return QStringLiteral("click Edit3, Tab, Alt+Down, Home, Down %1 times, Return").arg(row);
    }

    QString ClickAListRow() {
        QAbstractItemView* list = m_form.ComboBox1->view();
        const int row = int(Pick(std::size_t(list->model()->rowCount())));
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        // The list ignores a release that comes too soon after the click that opened it.
        if (Chance(50)) WaitPastDoubleClick();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        return QStringLiteral("click list row %1").arg(row);
    }

    // A click on a control, mostly the left button, mostly on the inputs and buttons, where things
    // happen; clicks elsewhere show that the rest changes nothing.
    QString ClickAControl() {
        const QList<QWidget*> busy{m_form.Edit1,     m_form.Edit2,   m_form.Edit3,  m_form.ComboBox1,
                                   m_form.Button1,   m_form.Button1, m_form.Button2};
        const QList<QWidget*> all = m_form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QWidget* target = Chance(70) ? busy[qsizetype(Pick(std::size_t(busy.size())))]
                                     : all[qsizetype(Pick(std::size_t(all.size())))];
        const QRect area = target->geometry();
        const QPoint at(area.left() + int(Pick(std::size_t(area.width()))),
                        area.top() + int(Pick(std::size_t(area.height()))));
        const Qt::MouseButton button = Chance(95) ? Qt::LeftButton : Qt::RightButton;
        QTest::mouseClick(m_window, button, Chance(10) ? Qt::ShiftModifier : Qt::NoModifier, at);
        return QStringLiteral("%1 click on %2 at %3,%4")
            .arg(button == Qt::LeftButton ? "left" : "right", target->objectName())
            .arg(at.x())
            .arg(at.y());
    }

    QString ClickAnywhere() {
        const QPoint at(int(Pick(std::size_t(m_form.width()))), int(Pick(std::size_t(m_form.height()))));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, at);
        return QStringLiteral("click window at %1,%2").arg(at.x()).arg(at.y());
    }

    QString ClickABoxAndType() {
        TEdit* edit = std::array{m_form.Edit1, m_form.Edit2, m_form.Edit3}[Pick(3)];
        Click(edit);
        return QStringLiteral("click %1, ").arg(edit->objectName()) + TypeANumber();
    }

    // Wherever the focus is.
    QString TypeANumber() {
        const QString digits = Number();
        Type(digits);
        return QStringLiteral("type %1").arg(digits);
    }

    QString TypeALetter() {
        static const QString letters = QStringLiteral("aZxЖщ.,+$");
        const QChar letter = letters[qsizetype(Pick(std::size_t(letters.size())))];
        QTest::sendKeyEvent(QTest::Click, m_window, Qt::Key_unknown, QString(letter), Qt::NoModifier);
        return QStringLiteral("type %1").arg(letter);
    }

    QString PressAKey() {
        const Key& key = kKeys[Pick(kKeys.size())];
        QTest::keyClick(m_window, key.key, key.modifiers);
        return QStringLiteral("key %1").arg(key.name);
    }

    TForm1& m_form;
    QWindow* m_window;
    std::mt19937 m_random;
};

// Nearly half the actions run a whole calculation and some pick a diameter, so that results are
// compared often and for every bar; the rest wander over the window to show that nothing else
// changes them or breaks the window. Weights are in percent.
const std::array<User::Weighted, 8> User::kActions{{
    {42, &User::FillInAndCalculate},
    {5, &User::PickADiameter},
    {12, &User::ClickAControl},
    {3, &User::ClickAnywhere},
    {10, &User::ClickABoxAndType},
    {8, &User::TypeANumber},
    {3, &User::TypeALetter},
    {17, &User::PressAKey},
}};

}  // namespace

// Thousands of random clicks and keystrokes over the whole window: nothing may crash, hang or let a
// failure past the failure box, and after every action the results shown equal the reference's.
class RandomUseTest : public QObject {
    Q_OBJECT

private slots:
    void randomUseMatchesAReferenceCalculation();
};

void RandomUseTest::randomUseMatchesAReferenceCalculation() {
    bool valid = false;
    const std::uint32_t seed = FromEnvironment("RANDOM_USE_SEED", kDefaultSeed, &valid);
    QVERIFY2(valid, "RANDOM_USE_SEED must be an unsigned number");
    const unsigned actions = FromEnvironment("RANDOM_USE_ACTIONS", kDefaultActions, &valid);
    QVERIFY2(valid, "RANDOM_USE_ACTIONS must be an unsigned number");

    std::unique_ptr<TForm1> form = ShownForm();
    QVERIFY(form);
    Checker checker(*form);
    QVERIFY2(checker.FoundEveryControl(), "Label1 to Label8 and StaticText21 must exist under those names");

    Reference reference;
    connect(form->ComboBox1, &TComboBox::Change, this, [&] { reference.Select(form->ComboBox1->currentIndex()); });
    connect(form->Button1, &QPushButton::clicked, this,
            [&] { reference.Calculate(form->Edit1->text(), form->Edit2->text(), form->Edit3->text()); });
    connect(form->Button2, &QPushButton::clicked, this, [&] { ++reference.aboutClicks; });

    // Every modal window is dismissed with a key, as a user would, from inside its own event loop; one
    // that ignores twenty keys is a hang.
    std::mt19937 dismissKeys(seed ^ 0x9e3779b9u);
    ModalWatcher modals(
        [&dismissKeys](QWidget* modal) {
            static constexpr std::array<Qt::Key, 3> kDismissKeys{Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space};
            QTest::keyClick(modal->windowHandle(), kDismissKeys[dismissKeys() % kDismissKeys.size()]);
        },
        20);

    User user(*form, seed);
    std::deque<QString> recent;  // the last actions, to read when a check fails
    QElapsedTimer clock;
    clock.start();
    for (unsigned action = 1; action <= actions; ++action) {
        recent.push_back(user.Act());
        if (recent.size() > 25) recent.pop_front();
        QCoreApplication::processEvents();
        if (!form->isActiveWindow() && !QApplication::activePopupWidget()) form->activateWindow();

        if (const QString difference = checker.Difference(reference, modals); !difference.isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1; seed %2 (RANDOM_USE_SEED), action %3; last actions:\n  %4")
                                 .arg(difference)
                                 .arg(seed)
                                 .arg(action)
                                 .arg(QStringList(recent.begin(), recent.end()).join(QStringLiteral("\n  ")))));
    }
    qInfo("seed %u: %u actions in %lld ms; %d diameter changes, %d calculations (%d completed), "
          "%d About dialogs",
          seed, actions, qlonglong(clock.elapsed()), reference.selections, reference.calculations,
          reference.completed, reference.aboutClicks);
}

WINDOW_TEST_MAIN(RandomUseTest)

#include "RandomUseTest.moc"
