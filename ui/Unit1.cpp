#include "Unit1.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>

#include <array>

#include "AccessibleRoles.h"
#include "Application.h"
#include "Guard.h"
#include "MessageDialog.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TShape.h"
#include "TStaticText.h"

TForm1* Form1 = nullptr;

namespace {

const QColor kRed(255, 0, 0);
const QColor kMediumGrey(160, 160, 164);
constexpr int kDesignedTextHeight = 13;
constexpr int kDesignedFontPixels = 11;
constexpr int kDesignedDpi = 96;
constexpr int kClientWidth = 641;
constexpr int kClientHeight = 185;
// The red frame around the client area; nothing but the frame lies beyond it.
constexpr int kFrameWidth = 9;

const QString kAboutText = QStringLiteral("Программа для рассчета веса арматуры.\r\nАвтор программы Тулмарен.");

// The window was drawn for "MS Sans Serif" at 11 pixels, where "0" is 6 x 13. Measured with Qt 6.4
// at 11 pixels on Debian 12 (xcb, 96 dpi), height and advance of "0":
//   DejaVu Sans Condensed 13 x 6   DejaVu Sans 13 x 7   Liberation Sans 12 x 6   Liberation Serif 12 x 6
// so DejaVu Sans Condensed keeps the designed geometry unscaled and the captions within their boxes
// ("Длина арматуры" 88 of 90 px, "Кол-во армат." 73 of 75). Liberation Sans is the next choice; on
// a machine with neither the density rule below adapts the layout to whatever font Qt picks.
QString WindowFontFamily() {
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"MS Sans Serif", "DejaVu Sans Condensed", "Liberation Sans"}) {
        if (installed.contains(QLatin1String(family), Qt::CaseInsensitive)) return QLatin1String(family);
    }
    return QFont().family();
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Application::kTitle);
    // Texts follow the system's reading order; positions are never mirrored.
    setLayoutDirection(QLocale::system().textDirection());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Light));
    setPalette(colours);
    setAutoFillBackground(true);
    ChooseFont();

    Label1 = MakeLabel("Label1", 296, 80, 6, 13, QStringLiteral("0"));
    Label2 = MakeLabel("Label2", 296, 104, 6, 13, QStringLiteral("0"));
    Label3 = MakeLabel("Label3", 296, 128, 6, 13, QStringLiteral("0"));
    Label4 = MakeLabel("Label4", 296, 152, 6, 13, QStringLiteral("0"));
    Label5 = MakeLabel("Label5", 488, 104, 6, 13, QStringLiteral("0"));
    Label6 = MakeLabel("Label6", 488, 152, 6, 13, QStringLiteral("0"));
    Shape1 = MakeShape("Shape1", 0, 0, 641, 9, kRed, Qt::NoPen);
    Shape2 = MakeShape("Shape2", 0, 0, 9, 185, kRed, Qt::NoPen);
    Shape3 = MakeShape("Shape3", 0, 176, 641, 9, kRed, QPen(Qt::NoPen));
    Shape4 = MakeShape("Shape4", 632, 0, 9, 177, kRed, QPen(Qt::NoPen));
    Label7 = MakeLabel("Label7", 568, 102, 41, 17, QStringLiteral("0"), false);
    Label8 = MakeLabel("Label8", 568, 152, 41, 17, QStringLiteral("0"), false);
    Shape5 = MakeShape("Shape5", 384, 56, 1, 113, kMediumGrey, QPen(Qt::black, 1));
    Shape6 = MakeShape("Shape6", 561, 56, 1, 113, kMediumGrey, QPen(Qt::black, 1));
    Shape7 = MakeShape("Shape7", 224, 72, 401, 1, Qt::white, QPen(Qt::black, 1));
    Edit1 = MakeEdit("Edit1", 112, 16, 81, 21, QStringLiteral("Длина арм."));
    Edit2 = MakeEdit("Edit2", 112, 48, 81, 21, QStringLiteral("Длина кладк."));
    Button1 = MakeButton("Button1", 224, 16, 65, 33, QStringLiteral("Посчитать"));
    Edit3 = MakeEdit("Edit3", 112, 76, 81, 21, QStringLiteral("Шаг"));
    StaticText1 = MakeStaticText("StaticText1", 216, 78, 44, 17, QStringLiteral("Дк/Шаг"));
    StaticText2 = MakeStaticText("StaticText2", 16, 16, 90, 17, QStringLiteral("Длина арматуры"));
    StaticText3 = MakeStaticText("StaticText3", 16, 48, 76, 17, QStringLiteral("Длина кладки"));
    StaticText4 = MakeStaticText("StaticText4", 16, 78, 77, 17, QStringLiteral("Шаг арматуры"));
    StaticText5 = MakeStaticText("StaticText5", 216, 102, 75, 17, QStringLiteral("Кол-во армат."));
    StaticText6 = MakeStaticText("StaticText6", 352, 102, 20, 17, QStringLiteral("шт."));

    ComboBox1 = new TComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    QRect comboBox = Scaled(56, 120, 105, 21);
    comboBox.setHeight(TEdit::OwnHeight(fontMetrics()));  // like the text boxes, the list keeps its own height
    ComboBox1->setGeometry(comboBox);
    for (const calc::RebarSize& size : calc::RebarMassTable)
        ComboBox1->addItem(QString::fromUtf8(size.diameter.data(), qsizetype(size.diameter.size())));
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QStringLiteral("Диаметр арм."));

    StaticText7 = MakeStaticText("StaticText7", 216, 126, 63, 17, QStringLiteral("Вес 1 прута"));
    StaticText8 = MakeStaticText("StaticText8", 216, 150, 76, 17, QStringLiteral("Вес всей арм."));
    StaticText9 = MakeStaticText("StaticText9", 248, 55, 68, 17, QStringLiteral("Арматура +1"));
    StaticText10 = MakeStaticText("StaticText10", 448, 55, 65, 17, QStringLiteral("Арматура -1"));
    StaticText11 = MakeStaticText("StaticText11", 400, 102, 75, 17, QStringLiteral("Кол-во армат."));
    StaticText12 = MakeStaticText("StaticText12", 400, 150, 76, 17, QStringLiteral("Вес всей арм."));
    StaticText13 = MakeStaticText("StaticText13", 536, 102, 20, 17, QStringLiteral("шт."));
    StaticText14 = MakeStaticText("StaticText14", 352, 150, 15, 17, QStringLiteral("кг"));
    StaticText15 = MakeStaticText("StaticText15", 536, 150, 15, 17, QStringLiteral("кг"));
    Button2 = MakeButton("Button2", 552, 8, 81, 25, QStringLiteral("О программе"));
    StaticText16 = MakeStaticText("StaticText16", 352, 126, 15, 17, QStringLiteral("кг"));
    StaticText17 = MakeStaticText("StaticText17", 192, 16, 20, 17, QStringLiteral("мм"));
    StaticText18 = MakeStaticText("StaticText18", 192, 48, 20, 17, QStringLiteral("мм"));
    StaticText19 = MakeStaticText("StaticText19", 192, 78, 20, 17, QStringLiteral("мм"));
    StaticText20 = MakeStaticText("StaticText20", 24, 122, 20, 17, QStringLiteral("AIII"));
    StaticText21 = MakeStaticText("StaticText21", 88, 152, 57, 17, QString());
    StaticText22 = MakeStaticText("StaticText22", 24, 152, 55, 17, QStringLiteral("Вес 1 п.м."));
    StaticText23 = MakeStaticText("StaticText23", 568, 55, 53, 17, QStringLiteral("Арматура"));

    StaticText21->setAutoSize(false);
    StaticText21->setSingleBorder(true);
    Button1->setCursor(Qt::PointingHandCursor);

    DescribeForScreenReaders();

    // What hides a label is known only now that every control is in place.
    for (TLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8})
        label->Refit();

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Button1);
    setTabOrder(Button1, Edit3);
    setTabOrder(Edit3, ComboBox1);
    setTabOrder(ComboBox1, Button2);

    // The window encloses its controls, which reach exactly to the designed client edges.
    setFixedSize(Scaled(kClientWidth), Scaled(kClientHeight));
    move(218, 102);
    Edit1->setFocus(Qt::OtherFocusReason);

    ConnectHandlers();
}

void TForm1::DescribeForScreenReaders() {
    // Each input is announced by the caption beside it.
    Edit1->setAccessibleName(StaticText2->text());
    Edit2->setAccessibleName(StaticText3->text());
    Edit3->setAccessibleName(StaticText4->text());
    StaticText2->setBuddy(Edit1);
    StaticText3->setBuddy(Edit2);
    StaticText4->setBuddy(Edit3);
    StaticText20->setBuddy(ComboBox1);
    // Qt names an editable box after its text; its edit line is where the caret is announced.
    ComboBox1->setAccessibleName(StaticText20->text());
    ComboBox1->lineEdit()->setAccessibleName(StaticText20->text());
    StaticText22->setBuddy(StaticText21);
    StaticText21->setAccessibleDescription(StaticText22->text());
    RelateCaption(StaticText17, {Edit1});
    RelateCaption(StaticText18, {Edit2});
    RelateCaption(StaticText19, {Edit3});
    RelateCaption(StaticText22, {StaticText21});

    // A result is read out by its own text; its description says which column and row it is in,
    // from the captions a sighted user reads around it. Every caption is related to what it labels,
    // so that none is left over for a reader to take as the window's own description.
    const auto describe = [](TLabel* label, std::initializer_list<TStaticText*> captions) {
        QStringList parts;
        for (TStaticText* caption : captions) {
            parts << caption->text();
            RelateCaption(caption, {label});
        }
        label->setAccessibleDescription(parts.join(QStringLiteral(", ")));
    };
    describe(Label1, {StaticText1});
    describe(Label2, {StaticText9, StaticText5, StaticText6});
    describe(Label3, {StaticText9, StaticText7, StaticText16});
    describe(Label4, {StaticText9, StaticText8, StaticText14});
    describe(Label5, {StaticText10, StaticText11, StaticText13});
    describe(Label6, {StaticText10, StaticText12, StaticText15});
    describe(Label7, {StaticText23, StaticText11, StaticText13});
    describe(Label8, {StaticText23, StaticText12, StaticText15});
}

void TForm1::ChooseFont() {
    QFont font(WindowFontFamily());
    font.setStyleStrategy(QFont::PreferDefault);
    const qreal dpi = screen() ? screen()->logicalDotsPerInchY() : kDesignedDpi;
    font.setPixelSize(qMax(1, qRound(kDesignedFontPixels * dpi / kDesignedDpi)));
    setFont(font);
    m_textHeight = QFontMetrics(font).height();
}

int TForm1::Scaled(int coordinate) const {
    // Nearest pixel, halves away from zero (coordinates are never negative here).
    return (2 * coordinate * m_textHeight + kDesignedTextHeight) / (2 * kDesignedTextHeight);
}

QRect TForm1::Scaled(int left, int top, int width, int height) const {
    const int l = Scaled(left);
    const int t = Scaled(top);
    return QRect(l, t, Scaled(left + width) - l, Scaled(top + height) - t);
}

TLabel* TForm1::MakeLabel(const char* name, int left, int top, int width, int height, const QString& text,
                          bool autoSize) {
    auto* label = new TLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setAutoSize(autoSize);
    label->setBounds(Scaled(kFrameWidth), Scaled(kClientWidth - kFrameWidth));
    label->setDesignedGeometry(Scaled(left, top, width, height));
    label->setText(text);
    return label;
}

TShape* TForm1::MakeShape(const char* name, int left, int top, int width, int height, const QBrush& brush,
                          const QPen& pen) {
    auto* shape = new TShape(this);
    shape->setObjectName(QLatin1String(name));
    shape->setGeometry(Scaled(left, top, width, height));
    shape->setBrush(brush);
    shape->setPen(pen);
    return shape;
}

TEdit* TForm1::MakeEdit(const char* name, int left, int top, int width, int height, const QString& text) {
    auto* edit = new TEdit(this);
    edit->setObjectName(QLatin1String(name));
    QRect box = Scaled(left, top, width, height);
    box.setHeight(TEdit::OwnHeight(fontMetrics()));  // text boxes keep their own height for their font
    edit->setGeometry(box);
    edit->setText(text);
    return edit;
}

TButton* TForm1::MakeButton(const char* name, int left, int top, int width, int height, const QString& text) {
    auto* button = new TButton(this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(Scaled(left, top, width, height));
    button->setText(text);
    button->setAccessibleName(text);
    return button;
}

TStaticText* TForm1::MakeStaticText(const char* name, int left, int top, int width, int height,
                                    const QString& text) {
    auto* staticText = new TStaticText(this);
    staticText->setObjectName(QLatin1String(name));
    staticText->setDesignedGeometry(Scaled(left, top, width, height));
    staticText->setText(text);
    return staticText;
}

void TForm1::ConnectHandlers() {
    connect(Edit1, &TEdit::Click, this, guarded([this] { Edit1Click(); }));
    connect(Edit2, &TEdit::Click, this, guarded([this] { Edit2Click(); }));
    connect(Edit3, &TEdit::Click, this, guarded([this] { Edit3Click(); }));
    connect(ComboBox1, &TComboBox::Change, this, guarded([this] { ComboBox1Change(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
}

void TForm1::Edit1Click() { Edit1->setText(QString()); }

void TForm1::Edit2Click() { Edit2->setText(QString()); }

void TForm1::Edit3Click() { Edit3->setText(QString()); }

void TForm1::ComboBox1Change() {
    StaticText21->setText(QString::fromStdString(m_calc.SelectDiameter(ComboBox1->ItemIndex())));
    // A picked row is news for a screen reader user; an edit that picks none leaves the value as it was.
    if (ComboBox1->ItemIndex() >= 0)
        AnnounceThroughFocus(StaticText22->text() + QLatin1Char(' ') + StaticText21->text());
}

void TForm1::Button1Click() {
    const std::array<TLabel*, 8> labels{Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8};
    m_calc.Calculate(Edit1->text().toStdString(), Edit2->text().toStdString(), Edit3->text().toStdString(),
                     [&labels](int slot, const std::string& text) {
                         labels.at(std::size_t(slot - 1))->setText(QString::fromStdString(text));
                     });
    // A screen reader hears every result with its captions, in slot order, the moment they are shown.
    QStringList spoken;
    for (const TLabel* label : labels) spoken << label->accessibleDescription() + QLatin1Char(' ') + label->text();
    AnnounceThroughFocus(spoken.join(QStringLiteral("; ")));
}

void TForm1::Button2Click() { ShowMessageDialog(kAboutText); }
