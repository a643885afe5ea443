#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTestEventList>
#include <QVBoxLayout>
#include <QWidget>

#include <initializer_list>

#include "TComboBox.h"
#include "form/Window.h"
#include "WindowTestMain.h"

namespace {

const QString kPlaceholder = QStringLiteral("Диаметр арм.");
const QStringList kDiameters = [] {
    QStringList rows;
    for (std::string_view row : form::DiameterRows()) rows << QString::fromUtf8(row.data(), qsizetype(row.size()));
    return rows;
}();
// The list's last row, where Down and End stop.
const int kLastRow = int(kDiameters.size()) - 1;
const QString kLast = kDiameters.back();
const int kLastEnd = int(kLast.size());

// A shown, active window holding one diameter box with the focus, as the user meets it.
struct Fixture {
    QWidget window;
    TComboBox* box = new TComboBox(&window);

    Fixture() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(new QLineEdit(&window));  // somewhere for Tab to go
        box->addItems(kDiameters);
        box->setCurrentIndex(-1);
        box->setEditText(kPlaceholder);
        window.show();
        // Without a window manager nothing activates a new window on its own.
        window.activateWindow();
    }

    bool focus() {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        box->setFocus();
        return QTest::qWaitFor([this] { return box->hasFocus(); });
    }

    // The text, selection and row the keys start from; with selLength 0, the caret at selStart.
    void start(const QString& text, int selStart, int selLength, int row) {
        box->setCurrentIndex(row);
        box->setEditText(text);
        if (selLength > 0)
            box->lineEdit()->setSelection(selStart, selLength);
        else
            box->lineEdit()->setCursorPosition(selStart);
    }
};

QTestEventList keys(const QString& typed) {
    QTestEventList events;
    events.addKeyClicks(typed);
    return events;
}

QTestEventList keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTestEventList events;
    events.addKeyClick(key, modifiers);
    return events;
}

QTestEventList chain(std::initializer_list<QTestEventList> parts) {
    QTestEventList events;
    for (const QTestEventList& part : parts)
        for (const QTestEvent* event : part)
            events.append(event->clone());
    return events;
}

enum class Route { LineEdit, Box, OpenList };

}  // namespace

Q_DECLARE_METATYPE(Route)

class TComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void keySequences_data();
    void keySequences();
    void openListArrowsPickAtOnce_data();
    void openListArrowsPickAtOnce();
    void pickingFromThePopupWithTheMouse();
    void completionIgnoresLetterCase();
    void inputMethodTextCompletesLikeKeys();
    void leavingTheBoxDoesNotLookTheTextUp();
};

void TComboBoxTest::keySequences_data() {
    QTest::addColumn<Route>("route");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QTestEventList>("events");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("changes");

    const QTestEventList backspace = keys(Qt::Key_Backspace);
    const QTestEventList selectAll = keys(Qt::Key_A, Qt::ControlModifier);
    const QString P = kPlaceholder;
    const int n = int(P.size());

    // Keys reach the text three ways: sent to the line edit itself, through the combo box that holds
    // the focus and forwards them, which is how the window's keyboard delivers them, and through
    // the open list, which has the keyboard while it is shown. The keys that work the list itself
    // (arrows, Return, Escape) are the list's while it is open, so they are tried closed only.
    for (const Route toLineEdit : {Route::LineEdit, Route::Box, Route::OpenList}) {
        const char* routeName = toLineEdit == Route::LineEdit ? "line edit" : toLineEdit == Route::Box ? "box" : "open list";
        auto row = [toLineEdit, routeName](const char* name) -> QTestData& {
            return QTest::addRow("%s (%s)", name, routeName);
        };
        // name                                    start text, selection, row  keys                         text, selected, caret, row, changes
        row("2 into whole selection picks 20")        << toLineEdit << P << 0 << n << -1 << keys("2")              << "20" << "0" << 2 << 7 << 1;
        row("2 into empty box picks 20")              << toLineEdit << "" << 0 << 0 << -1 << keys("2")             << "20" << "0" << 2 << 7 << 1;
        row("2 then 5 picks 25")                      << toLineEdit << P << 0 << n << -1 << keys("25")             << "25" << "" << 2 << 9 << 2;
        row("3 picks 32, the first row in order")     << toLineEdit << P << 0 << n << -1 << keys("3")              << "32" << "2" << 2 << 11 << 1;
        row("1 then 2 picks 10 then 12")              << toLineEdit << P << 0 << n << -1 << keys("12")             << "12" << "" << 2 << 3 << 2;
        row("typing 20 out in full keeps 20")         << toLineEdit << "" << 0 << 0 << -1 << keys("20")            << "20" << "" << 2 << 7 << 1;
        row("2 after placeholder matches no row")     << toLineEdit << P << n << 0 << -1 << keys("2")              << P + "2" << "" << n + 1 << -1 << 1;
        row("search uses the whole text, not caret")  << toLineEdit << "2" << 0 << 0 << -1 << keys("0")            << "20" << "" << 2 << 7 << 1;
        row("no match types at the caret")            << toLineEdit << P << 0 << 0 << -1 << keys("2")              << "2" + P << "" << 1 << -1 << 1;
        row("part selected: text before it counts")   << toLineEdit << "25" << 1 << 1 << 9 << keys("2")            << "22" << "" << 2 << 8 << 1;
        row("same row completed again: no change")    << toLineEdit << "40" << 1 << 1 << 13 << keys("0")           << "40" << "" << 2 << 13 << 0;
        row("no match keeps the listed row")          << toLineEdit << "20" << 2 << 0 << 7 << keys("5")            << "205" << "" << 3 << 7 << 1;
        row("space matches nothing, typed")           << toLineEdit << "12" << 0 << 2 << 3 << keys(" ")            << " " << "" << 1 << 3 << 1;
        row("Backspace deletes the selection")        << toLineEdit << P << 2 << 4 << -1 << backspace              << QString("Дир арм.") << "" << 2 << -1 << 1;
        row("Backspace deletes before the caret")     << toLineEdit << "125" << 2 << 0 << 3 << backspace           << "15" << "" << 1 << -1 << 1;
        row("Backspace at the start clears the row")  << toLineEdit << "12" << 0 << 0 << 3 << backspace            << "12" << "" << 0 << -1 << 1;
        row("Backspace in empty box keeps the row")   << toLineEdit << "" << 0 << 0 << 5 << backspace              << "" << "" << 0 << 5 << 1;
        row("Backspace in empty box without row")     << toLineEdit << "" << 0 << 0 << -1 << backspace             << "" << "" << 0 << -1 << 1;
        row("pick 40, select all, Backspace")         << toLineEdit << P << 0 << n << -1 << chain({keys("4"), selectAll, backspace}) << "" << "" << 0 << -1 << 2;
        row("Ctrl+A selects, types nothing")          << toLineEdit << P << n << 0 << -1 << selectAll              << P << P << n << -1 << 0;
        row("Delete edits, listed row reported")      << toLineEdit << "12" << 0 << 0 << 3 << keys(Qt::Key_Delete) << "2" << "" << 0 << 3 << 1;
        if (toLineEdit == Route::OpenList) continue;
        row("Down picks the first row")               << toLineEdit << P << n << 0 << -1 << keys(Qt::Key_Down)     << "6" << "" << 1 << 0 << 1;
        row("Up picks the row above")                 << toLineEdit << "12" << 2 << 0 << 3 << keys(Qt::Key_Up)     << "10" << "" << 2 << 2 << 1;
        row("Down on the last row changes nothing")   << toLineEdit << kLast << kLastEnd << 0 << kLastRow << keys(Qt::Key_Down) << kLast << "" << kLastEnd << kLastRow << 0;
        row("Return does not look the text up")       << toLineEdit << "12" << 2 << 0 << -1 << keys(Qt::Key_Return) << "12" << "" << 2 << -1 << 0;
        row("Escape does nothing")                    << toLineEdit << "12" << 2 << 0 << 3 << keys(Qt::Key_Escape) << "12" << "" << 2 << 3 << 0;
    }
}

void TComboBoxTest::keySequences() {
    QFETCH(Route, route);
    QFETCH(QString, startText);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, startRow);
    QFETCH(QTestEventList, events);

    Fixture f;
    QVERIFY(f.focus());
    QWidget* target = f.box;
    if (route == Route::LineEdit) target = f.box->lineEdit();
    if (route == Route::OpenList) {
        // Opening looks the text up (a case of its own below); the keys then start from the same
        // box as with the list closed.
        QTest::keyClick(f.box, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(f.box->view()->isVisible());
        // A user types a moment later, once the window system has moved the focus to the list.
        QTRY_VERIFY(f.box->view()->hasFocus());
        target = f.box->view();
    }
    f.start(startText, selStart, selLength, startRow);
    QCOMPARE(f.box->currentText(), startText);
    QSignalSpy changes(f.box, &TComboBox::Change);
    events.simulate(target);

    QTEST(f.box->currentText(), "text");
    QTEST(f.box->lineEdit()->selectedText(), "selected");
    QTEST(f.box->lineEdit()->cursorPosition(), "caret");
    QTEST(f.box->currentIndex(), "row");
    QTEST(int(changes.count()), "changes");
    if (route == Route::OpenList) {
        // The list stays open, its highlight on the row the text selected; Escape then closes it
        // and keeps what was typed.
        QVERIFY(f.box->view()->isVisible());
        QCOMPARE(f.box->view()->currentIndex().row(), f.box->currentIndex());
        QTest::keyClick(f.box->view(), Qt::Key_Escape);
        QTRY_VERIFY(!f.box->view()->isVisible());
        QTEST(f.box->currentText(), "text");
        QTEST(int(changes.count()), "changes");
    }
    // Nothing typed ever becomes a row of its own.
    QCOMPARE(f.box->count(), kDiameters.size());
}

// While the list is open the arrows move its highlight and nothing else: the text, the row and
// everything that follows a change (the mass per metre) stay until the highlight is taken with
// Enter or the list is closed with its own keys (F4, Alt+Up, Alt+Down). Escape closes it and keeps
// what was there before.
void TComboBoxTest::openListArrowsPickAtOnce_data() {
    QTest::addColumn<QString>("startText");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QTestEventList>("arrows");
    QTest::addColumn<QTestEventList>("closing");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("changes");

    const QTestEventList downTwice = chain({keys(Qt::Key_Down), keys(Qt::Key_Down)});
    const QTestEventList up = keys(Qt::Key_Up);
    const QTestEventList end = keys(Qt::Key_End);
    // Each move through the open list picks the row it lands on; closing the list changes nothing more.
    // name                                    start text, row         arrows      closing                                   text, row, changes
    QTest::newRow("Down Down picks 14, 16")        << "12" << 3        << downTwice << keys(Qt::Key_Return)                << "16" << 5 << 2;
    QTest::newRow("Up picks 10, Enter")            << "12" << 3        << up        << keys(Qt::Key_Enter)                 << "10" << 2 << 1;
    QTest::newRow("End picks the last row, F4")    << "12" << 3        << end       << keys(Qt::Key_F4)                    << kLast << kLastRow << 1;
    QTest::newRow("Down Down, Alt+Up")             << "12" << 3        << downTwice << keys(Qt::Key_Up, Qt::AltModifier)   << "16" << 5 << 2;
    QTest::newRow("Down Down, Alt+Down")           << "12" << 3        << downTwice << keys(Qt::Key_Down, Qt::AltModifier) << "16" << 5 << 2;
    QTest::newRow("Down Down, Escape")             << "12" << 3        << downTwice << keys(Qt::Key_Escape)                << "16" << 5 << 2;
    QTest::newRow("End on the last row: no change") << kLast << kLastRow << end     << keys(Qt::Key_Return)                << kLast << kLastRow << 0;
    QTest::newRow("no row yet, Down Down picks 8") << kPlaceholder << -1 << downTwice << keys(Qt::Key_Return)              << "8" << 1 << 2;
}

void TComboBoxTest::openListArrowsPickAtOnce() {
    QFETCH(QString, startText);
    QFETCH(int, startRow);
    QFETCH(QTestEventList, arrows);
    QFETCH(QTestEventList, closing);
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(int, changes);

    Fixture f;
    QVERIFY(f.focus());
    f.start(startText, 0, 0, startRow);
    QSignalSpy changed(f.box, &TComboBox::Change);
    QTest::keyClick(f.box, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(f.box->view()->isVisible());
    QTRY_VERIFY(f.box->view()->hasFocus());

    arrows.simulate(f.box->view());
    QVERIFY(f.box->view()->isVisible());
    QCOMPARE(f.box->view()->currentIndex().row(), row);
    QCOMPARE(f.box->currentText(), text);
    QCOMPARE(f.box->currentIndex(), row);
    QCOMPARE(int(changed.count()), changes);

    closing.simulate(f.box->view());
    QTRY_VERIFY(!f.box->view()->isVisible());
    QCOMPARE(f.box->currentText(), text);
    QCOMPARE(f.box->currentIndex(), row);
    QCOMPARE(int(changed.count()), changes);
}

void TComboBoxTest::pickingFromThePopupWithTheMouse() {
    Fixture f;
    QVERIFY(f.focus());
    QSignalSpy changes(f.box, &TComboBox::Change);
    QAbstractItemView* list = f.box->view();

    auto pick = [&](int row) -> bool {
        f.box->showPopup();
        if (!QTest::qWaitForWindowExposed(list->window()))
            return false;
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        const QPoint at = list->visualRect(index).center();
        // The popup ignores a release that follows its opening too closely, as if it ended the
        // press that opened it.
        QTest::mouseMove(list->viewport(), at, 300);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return QTest::qWaitFor([&] { return !list->window()->isVisible(); });
    };

    QVERIFY(pick(13));
    QCOMPARE(f.box->currentText(), QString("40"));
    QCOMPARE(f.box->currentIndex(), 13);
    QCOMPARE(changes.count(), 1);

    QVERIFY(pick(13));
    QCOMPARE(changes.count(), 1);  // the row that was already selected: nothing changed

    QTest::keyClick(f.box->lineEdit(), Qt::Key_End);
    QTest::keyClick(f.box->lineEdit(), Qt::Key_X);
    QCOMPARE(f.box->currentText(), QString("40x"));
    QCOMPARE(changes.count(), 2);
    // Opening finds no row that "40x" begins with and drops the row; the pick of the same row then
    // puts the text back and is a change again.
    QVERIFY(pick(13));
    QCOMPARE(f.box->currentText(), QString("40"));
    QCOMPARE(changes.count(), 4);

    QVERIFY(pick(3));
    QCOMPARE(f.box->currentText(), QString("12"));
    QCOMPARE(f.box->currentIndex(), 3);
    QCOMPARE(changes.count(), 5);

    // A completion moves the row away from the last pick; the arrow back to it is a change again.
    QTest::keyClick(f.box->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.box->lineEdit(), Qt::Key_1);
    QCOMPARE(f.box->currentIndex(), 2);
    QCOMPARE(changes.count(), 6);
    QTest::keyClick(f.box->lineEdit(), Qt::Key_Down);
    QCOMPARE(f.box->currentText(), QString("12"));
    QCOMPARE(changes.count(), 7);
}

// The diameters are digits; letters show that the typed part keeps the user's case and only the
// completed tail comes from the row.
void TComboBoxTest::completionIgnoresLetterCase() {
    Fixture f;
    f.box->clear();
    f.box->addItems({"Beta", "alpha", "Alpine"});
    QVERIFY(f.focus());
    f.start("", 0, 0, -1);
    QSignalSpy changes(f.box, &TComboBox::Change);

    QTest::keyClicks(f.box->lineEdit(), "ALP");
    QCOMPARE(f.box->currentText(), QString("ALPha"));
    QCOMPARE(f.box->lineEdit()->selectedText(), QString("ha"));
    QCOMPARE(f.box->currentIndex(), 1);
    QCOMPARE(changes.count(), 1);

    QTest::keyClick(f.box->lineEdit(), Qt::Key_I);
    QCOMPARE(f.box->currentText(), QString("ALPine"));
    QCOMPARE(f.box->currentIndex(), 2);
    QCOMPARE(changes.count(), 2);
}

// Compose keys and input methods deliver what is typed as a commit, not as key presses.
void TComboBoxTest::inputMethodTextCompletesLikeKeys() {
    Fixture f;
    QVERIFY(f.focus());
    f.start(kPlaceholder, 0, int(kPlaceholder.size()), -1);
    QSignalSpy changes(f.box, &TComboBox::Change);
    auto commit = [&](const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(f.box->lineEdit(), &event);
    };

    commit("3");
    QCOMPARE(f.box->currentText(), QString("32"));
    QCOMPARE(f.box->lineEdit()->selectedText(), QString("2"));
    QCOMPARE(f.box->currentIndex(), 11);
    QCOMPARE(changes.count(), 1);

    commit("ж");  // completes nothing: typed over the selection, the row stays
    QCOMPARE(f.box->currentText(), QString("3ж"));
    QCOMPARE(f.box->currentIndex(), 11);
    QCOMPARE(changes.count(), 2);
}

// Qt's combo box selects the row equal to the text when the focus leaves it; here a row changes
// only with Change raised.
void TComboBoxTest::leavingTheBoxDoesNotLookTheTextUp() {
    Fixture f;
    QVERIFY(f.focus());
    f.start("12", 2, 0, -1);
    QSignalSpy changes(f.box, &TComboBox::Change);

    QTest::keyClick(f.box, Qt::Key_Tab);
    QVERIFY(!f.box->hasFocus());
    QCOMPARE(f.box->currentIndex(), -1);
    QCOMPARE(f.box->currentText(), QString("12"));
    QCOMPARE(changes.count(), 0);
}

WINDOW_TEST_MAIN(TComboBoxTest)

#include "TComboBoxTest.moc"
