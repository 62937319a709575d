#include "HostOptions.h"

#include <optional>

namespace {
struct TNamedValue {
    QString name;
    std::optional<QString> value;   // given inline after '='
};

TNamedValue splitOption(const QString &argument)
{
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {argument, std::nullopt};
    return {argument.left(equals), argument.mid(equals + 1)};
}

class TOptionReader {
public:
    explicit TOptionReader(const QStringList &arguments) : m_arguments(arguments) {}

    bool atEnd() const { return m_next >= m_arguments.size(); }
    QString next() { return m_arguments[m_next++]; }

    QString valueOf(const TNamedValue &option)
    {
        if (option.value) {
            if (option.value->isEmpty())
                throw EUsageError(QStringLiteral("Для параметра %1 не задано значение").arg(option.name));
            return *option.value;
        }
        if (atEnd())
            throw EUsageError(QStringLiteral("Для параметра %1 не задано значение").arg(option.name));
        return next();
    }

private:
    const QStringList &m_arguments;
    qsizetype m_next = 0;
};

int latencyFrom(const QString &text)
{
    bool ok = false;
    const int latency = text.toInt(&ok);
    if (!ok || latency < 0 || latency > MaxLatencyMs || text.startsWith(QLatin1Char('+')))
        throw EUsageError(QStringLiteral("Задержка «%1» должна быть целым числом миллисекунд от 0 до %2")
                              .arg(text).arg(MaxLatencyMs));
    return latency;
}

void refuseFlagValue(const TNamedValue &option)
{
    if (option.value)
        throw EUsageError(QStringLiteral("Параметр %1 не принимает значения").arg(option.name));
}
}

THostOptions parseHostOptions(const QStringList &arguments)
{
    THostOptions options;
    TOptionReader reader(arguments);
    while (!reader.atEnd()) {
        const QString argument = reader.next();
        if (!argument.startsWith(QLatin1Char('-'))) {
            options.positional.append(argument);
            continue;
        }
        const TNamedValue option = splitOption(argument);
        if (option.name == QLatin1String("--profile")) {
            options.profile = reader.valueOf(option);
        } else if (option.name == QLatin1String("--state")) {
            options.state = reader.valueOf(option);
        } else if (option.name == QLatin1String("--read-only")) {
            refuseFlagValue(option);
            options.readOnly = true;
        } else if (option.name == QLatin1String("--latency")) {
            options.latencyMs = latencyFrom(reader.valueOf(option));
        } else if (option.name == QLatin1String("--journal")) {
            options.journal = reader.valueOf(option);
        } else if (option.name == QLatin1String("--screenshot")) {
            options.screenshotDir = reader.valueOf(option);
        } else if (option.name == QLatin1String("--help") || option.name == QLatin1String("-h")) {
            refuseFlagValue(option);
            options.help = true;
        } else {
            throw EUsageError(QStringLiteral("Неизвестный параметр %1").arg(option.name));
        }
    }
    return options;
}

QString usageText()
{
    return QStringLiteral(
        "Использование:\n"
        "  ecr-wizard [--profile FILE] [--state FILE] [--read-only] [--latency MS] [--journal FILE]\n"
        "  ecr-wizard --screenshot DIR [те же параметры]\n"
        "  ecr-wizard export FILE [--groups TITLES] [--profile FILE] [--state FILE]\n"
        "  ecr-wizard import FILE [--profile FILE] [--state FILE]\n"
        "\n"
        "Показывает диалог «Параметры оборудования» с виртуальной ККМ.\n"
        "  --profile FILE     профиль ККМ (по умолчанию встроенный)\n"
        "  --state FILE       начать с состояния из FILE, если он есть, и сохранить состояние в него в конце\n"
        "  --read-only        только просмотр\n"
        "  --latency MS       каждый вызов драйвера длится MS миллисекунд\n"
        "  --journal FILE     записывать в FILE каждый вызов драйвера и каждый поиск члена по имени,\n"
        "                     по одному в строке\n"
        "  --screenshot DIR   сохранить по снимку каждой вкладки в DIR и выйти\n"
        "  export, import     выгрузить настройки ККМ в файл обмена или загрузить их из него\n"
        "                     (ecr-wizard export --help)\n"
        "Коды завершения: 0 готово, 1 ошибка, 2 неверная командная строка.\n");
}
