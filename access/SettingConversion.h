// What a setting is and how its control shows it: the kind and the conversion
// every row of a page's form and every grid column declares, and the pairs
// each of them can take.
#pragma once

#include <string>

enum class SettingKind { Value, Caption };

enum class Conversion {
    ItemIndex,        // combo box: the value is the item's position (minus Offset)
    AttachedValue,    // combo box: the value is the selected item's attached integer
    CheckedPositive,  // check box: checked iff the value > 0; written as 1 or 0
    IntegerText,      // edit or cell: the rounded value in decimal; written as read while unedited, else parsed
    FloatText,        // edit or cell: the value in the general number format; written parsed back
    HundredthsText,   // cell: a hundredth of the value in the general number format; never written
    CaptionText,      // edit or cell: the caption as read; written as it stands
    TabMarks,         // cell: the caption with each tab shown as »; every » written as a tab
    TabMarksOnWrite,  // cell: the caption as read; every » written as a tab
};

// Whether a row of a page's form takes Kind with Conversion: a value by a
// combo box, a check box or a number edit, a caption by a text edit.
bool rowTakes(SettingKind kind, Conversion conversion);
// Whether a grid column takes Kind with Conversion: a value as a number, a
// caption as text.
bool columnTakes(SettingKind kind, Conversion conversion);
// Kind and Conversion as a declaration spells them ("Caption with IntegerText"), for messages.
std::string declaredPair(SettingKind kind, Conversion conversion);
