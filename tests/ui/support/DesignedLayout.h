#pragma once

#include <QRect>

// The window as drawn: every control in creation order, its box in client pixels at a text height
// of 13, its text, whether it takes the focus and whether it sizes itself to its text.
namespace uitest {

struct DesignedControl {
    const char* name;
    const char* kind;
    QRect box;
    const char* text;
    bool focusable;
    bool autoSize;
};

inline const DesignedControl kDesigned[] = {
    {"Label1", "TLabel", {296, 80, 6, 13}, "0", false, true},
    {"Label2", "TLabel", {296, 104, 6, 13}, "0", false, true},
    {"Label3", "TLabel", {296, 128, 6, 13}, "0", false, true},
    {"Label4", "TLabel", {296, 152, 6, 13}, "0", false, true},
    {"Label5", "TLabel", {488, 104, 6, 13}, "0", false, true},
    {"Label6", "TLabel", {488, 152, 6, 13}, "0", false, true},
    {"Shape1", "TShape", {0, 0, 641, 9}, "", false, false},
    {"Shape2", "TShape", {0, 0, 9, 185}, "", false, false},
    {"Shape3", "TShape", {0, 176, 641, 9}, "", false, false},
    {"Shape4", "TShape", {632, 0, 9, 177}, "", false, false},
    {"Label7", "TLabel", {568, 102, 41, 17}, "0", false, false},
    {"Label8", "TLabel", {568, 152, 41, 17}, "0", false, false},
    {"Shape5", "TShape", {384, 56, 1, 113}, "", false, false},
    {"Shape6", "TShape", {561, 56, 1, 113}, "", false, false},
    {"Shape7", "TShape", {224, 72, 401, 1}, "", false, false},
    {"Edit1", "TEdit", {112, 16, 81, 21}, "Длина арм.", true, false},
    {"Edit2", "TEdit", {112, 48, 81, 21}, "Длина кладк.", true, false},
    {"Button1", "TButton", {224, 16, 65, 33}, "Посчитать", true, false},
    {"Edit3", "TEdit", {112, 76, 81, 21}, "Шаг", true, false},
    {"StaticText1", "TStaticText", {216, 78, 44, 17}, "Дк/Шаг", false, true},
    {"StaticText2", "TStaticText", {16, 16, 90, 17}, "Длина арматуры", false, true},
    {"StaticText3", "TStaticText", {16, 48, 76, 17}, "Длина кладки", false, true},
    {"StaticText4", "TStaticText", {16, 78, 77, 17}, "Шаг арматуры", false, true},
    {"StaticText5", "TStaticText", {216, 102, 75, 17}, "Кол-во армат.", false, true},
    {"StaticText6", "TStaticText", {352, 102, 20, 17}, "шт.", false, true},
    {"ComboBox1", "TComboBox", {56, 120, 105, 21}, "Диаметр арм.", true, false},
    {"StaticText7", "TStaticText", {216, 126, 63, 17}, "Вес 1 прута", false, true},
    {"StaticText8", "TStaticText", {216, 150, 76, 17}, "Вес всей арм.", false, true},
    {"StaticText9", "TStaticText", {248, 55, 68, 17}, "Арматура +1", false, true},
    {"StaticText10", "TStaticText", {448, 55, 65, 17}, "Арматура -1", false, true},
    {"StaticText11", "TStaticText", {400, 102, 75, 17}, "Кол-во армат.", false, true},
    {"StaticText12", "TStaticText", {400, 150, 76, 17}, "Вес всей арм.", false, true},
    {"StaticText13", "TStaticText", {536, 102, 20, 17}, "шт.", false, true},
    {"StaticText14", "TStaticText", {352, 150, 15, 17}, "кг", false, true},
    {"StaticText15", "TStaticText", {536, 150, 15, 17}, "кг", false, true},
    {"Button2", "TButton", {552, 8, 81, 25}, "О программе", true, false},
    {"StaticText16", "TStaticText", {352, 126, 15, 17}, "кг", false, true},
    {"StaticText17", "TStaticText", {192, 16, 20, 17}, "мм", false, true},
    {"StaticText18", "TStaticText", {192, 48, 20, 17}, "мм", false, true},
    {"StaticText19", "TStaticText", {192, 78, 20, 17}, "мм", false, true},
    {"StaticText20", "TStaticText", {24, 122, 20, 17}, "AIII", false, true},
    {"StaticText21", "TStaticText", {88, 152, 57, 17}, "", false, false},
    {"StaticText22", "TStaticText", {24, 152, 55, 17}, "Вес 1 п.м.", false, true},
    {"StaticText23", "TStaticText", {568, 55, 53, 17}, "Арматура", false, true},
};

}  // namespace uitest
