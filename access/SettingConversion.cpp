#include "SettingConversion.h"

namespace {
const char *conversionName(Conversion conversion)
{
    switch (conversion) {
    case Conversion::ItemIndex:
        return "ItemIndex";
    case Conversion::AttachedValue:
        return "AttachedValue";
    case Conversion::CheckedPositive:
        return "CheckedPositive";
    case Conversion::IntegerText:
        return "IntegerText";
    case Conversion::FloatText:
        return "FloatText";
    case Conversion::HundredthsText:
        return "HundredthsText";
    case Conversion::CaptionText:
        return "CaptionText";
    case Conversion::TabMarks:
        return "TabMarks";
    case Conversion::TabMarksOnWrite:
        return "TabMarksOnWrite";
    }
    return "an unknown conversion";
}
}

bool rowTakes(SettingKind kind, Conversion conversion)
{
    switch (conversion) {
    case Conversion::ItemIndex:
    case Conversion::AttachedValue:
    case Conversion::CheckedPositive:
    case Conversion::IntegerText:
    case Conversion::FloatText:
        return kind == SettingKind::Value;
    case Conversion::CaptionText:
        return kind == SettingKind::Caption;
    case Conversion::HundredthsText:
    case Conversion::TabMarks:
    case Conversion::TabMarksOnWrite:
        return false;
    }
    return false;
}

bool columnTakes(SettingKind kind, Conversion conversion)
{
    switch (conversion) {
    case Conversion::IntegerText:
    case Conversion::FloatText:
    case Conversion::HundredthsText:
        return kind == SettingKind::Value;
    case Conversion::CaptionText:
    case Conversion::TabMarks:
    case Conversion::TabMarksOnWrite:
        return kind == SettingKind::Caption;
    case Conversion::ItemIndex:
    case Conversion::AttachedValue:
    case Conversion::CheckedPositive:
        return false;
    }
    return false;
}

std::string declaredPair(SettingKind kind, Conversion conversion)
{
    return std::string(kind == SettingKind::Value ? "Value" : "Caption") + " with " + conversionName(conversion);
}
