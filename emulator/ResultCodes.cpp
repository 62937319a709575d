/*
 * Turns a register result code into its Russian text through a single switch, with a general text
 * for codes that have no case of their own.
 */
#include "ResultCodes.h"

// The lookup keeps no state, and success has a text as well. TVirtualRegister::answer calls it
// whenever a method gives no more exact description.
QString describeResult(int code)
{
    switch (code) {
    case RegisterCode::Ok:
        return QStringLiteral("Ошибок нет");
    case RegisterCode::NotSupported:
        return QStringLiteral("Функция не поддерживается данной моделью ККМ");
    case RegisterCode::NoMoreRecords:
        return QStringLiteral("Данных для передачи больше нет");
    case RegisterCode::MissingSetting:
        return QStringLiteral("Параметр не поддерживается данной моделью ККМ");
    case RegisterCode::Unavailable:
        return QStringLiteral("Строка недоступна в данной модели ККМ");
    case RegisterCode::ReadOnly:
        return QStringLiteral("Параметр доступен только для чтения");
    case RegisterCode::TextTooLong:
        return QStringLiteral("Длина строки превышает допустимую");
    case RegisterCode::InvalidValue:
        return QStringLiteral("Недопустимое значение параметра");
    case RegisterCode::WrongMode:
        return QStringLiteral("Команда недопустима в текущем режиме ККМ");
    case RegisterCode::WrongSequence:
        return QStringLiteral("Неверная последовательность команд");
    case RegisterCode::NoSuchPicture:
        return QStringLiteral("Картинка с таким номером отсутствует");
    case RegisterCode::WrongReportType:
        return QStringLiteral("Неверный тип отчета");
    case RegisterCode::WrongRecordType:
        return QStringLiteral("Неверный тип записей");
    case RegisterCode::InvalidRecord:
        return QStringLiteral("Неверный формат записи картинки");
    default:
        // The number stays in the text so that an unlisted code, such as one a forced answer
        // brings in, can still be recognised: -1 gives "Ошибка ККМ, код -1".
        return QStringLiteral("Ошибка ККМ, код %1").arg(code);
    }
}
