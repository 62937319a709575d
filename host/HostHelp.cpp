#include "HostHelp.h"

#include "Console.h"
#include "ProfileLookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The texts stand in the catalogue under the command line's context, HostOptions.

namespace {
QString installedProfilesNote()
{
    const QString folder = installedProfilesFolder();
    if (QFileInfo(folder).isDir())
        return QCoreApplication::translate("HostOptions", "профили ККМ этой установки лежат в %1")
            .arg(QDir::toNativeSeparators(folder));
    return QCoreApplication::translate("HostOptions", "при установке профили ККМ ставятся в %1 от папки программы")
        .arg(QDir::toNativeSeparators(QStringLiteral(WIZARD_PROFILES_DIR_FROM_HOST)));
}
}

QString usageText()
{
    return QCoreApplication::translate("HostOptions",
        "Использование:\n"
        "  ecr-wizard [--profile FILE] [--state FILE] [--read-only] [--latency MS] [--journal FILE]\n"
        "  ecr-wizard --screenshot DIR [те же параметры]\n"
        "  ecr-wizard export FILE [--groups TITLES] [--profile FILE] [--state FILE] [--json]\n"
        "  ecr-wizard import FILE [--backup FILE] [--profile FILE] [--state FILE] [--json]\n"
        "  ecr-wizard check FILE [--model N] [--profile FILE] [--json]\n"
        "  ecr-wizard diff A [B] [--profile FILE] [--state FILE] [--json]\n"
        "  ecr-wizard describe [FILE] [--html OUT] [--pdf OUT] [--profile FILE] [--state FILE] [--json]\n"
        "  ecr-wizard --bus NAME [--bus-address ADDR] [--bus-timeout MS] [диалог или команда без --profile,\n"
        "             --state, --latency и --journal]\n"
        "  ecr-wizard serve --bus NAME [--bus-address ADDR] [--profile FILE] [--state FILE] [--latency MS]\n"
        "             [--journal FILE]\n"
        "  ecr-wizard --help | --version [--json]\n"
        "\n"
        "Показывает диалог «Параметры оборудования» с виртуальной ККМ.\n"
        "  --profile FILE     профиль ККМ (по умолчанию встроенный); имя без папки ищется\n"
        "                     в текущей папке, затем в папке профилей установки;\n"
        "                     %1\n"
        "  --state FILE       начать с состояния из FILE, если он есть, и сохранить состояние в него в конце;\n"
        "                     пока программа работает, файл заблокирован для других её запусков\n"
        "  --read-only        только просмотр\n"
        "  --latency MS       каждый вызов драйвера длится MS миллисекунд\n"
        "  --journal FILE     записывать в FILE каждый вызов драйвера и каждый поиск члена по имени,\n"
        "                     по одному в строке\n"
        "  --screenshot DIR   сохранить по снимку каждой вкладки в DIR и выйти\n"
        "  --bus NAME         вместо виртуальной ККМ — драйвер, которому служит другая программа\n"
        "                     на шине D-Bus под именем NAME (для диалога и команд export, import,\n"
        "                     diff и describe)\n"
        "  --bus-address ADDR шина D-Bus по адресу ADDR (по умолчанию сеансовая шина)\n"
        "  --bus-timeout MS   сколько ждать ответа драйвера на один вызов (по умолчанию 15000)\n"
        "\n"
        "serve служит виртуальной ККМ на шине D-Bus под именем из --bus (интерфейс\n"
        "org.ecrwizard.Driver1), пока не получит SIGTERM или SIGINT; тогда сохраняет состояние\n"
        "в --state и завершается с кодом 0.\n"
        "\n"
        "export записывает настройки виртуальной ККМ в файл обмена FILE, import записывает\n"
        "настройки из FILE в ККМ.\n"
        "  --groups TITLES    только эти группы настроек, через запятую (\"Основные,Кассиры\");\n"
        "                     без него выгружаются все настройки и картинки\n"
        "  --backup FILE      до первой записи сохранить в FILE то, что импорт перезапишет; если ККМ\n"
        "                     откажет в записи на полпути, вернуть сохранённое в ККМ\n"
        "\n"
        "check читает файл обмена FILE без ККМ и сообщает обо всех ошибках с номерами строк:\n"
        "синтаксис, кодировка, ключи, тексты длиннее пределов ККМ из --profile, картинки без\n"
        "завершающей пустой записи; предупреждает о значениях, которые поле настройки не может\n"
        "показать на этой модели. Код 0 без ошибок (предупреждения выводятся), 1 с ошибками.\n"
        "  --model N          модель ККМ (по умолчанию ModelNumber из раздела [ECR] файла)\n"
        "\n"
        "diff показывает настройки, которыми различаются файлы A и B или файл A и ККМ\n"
        "(без B; ККМ задают --profile и --state, как для export); дата и время выгрузки\n"
        "не сравниваются. Коды завершения diff: 0 различий нет, 1 есть различия, 2 ошибка.\n"
        "describe записывает лист настроек файла FILE или ККМ (без FILE) для печати; с --json лист\n"
        "выводится и в итоге команды (ключ sheet), и тогда файл листа не обязателен:\n"
        "  --html OUT         лист в формате HTML\n"
        "  --pdf OUT          лист в формате PDF\n"
        "\n"
        "export, import, check, diff, describe и --version:\n"
        "  --json             вывести итог команды одним объектом JSON в стандартный вывод\n"
        "\n"
        "Коды завершения: 0 готово, 1 ошибка, 2 неверная командная строка.\n")
        .arg(installedProfilesNote());
}

QString versionText()
{
    return QStringLiteral("ecr-wizard %1\n").arg(QStringLiteral(WIZARD_VERSION));
}

QString noDisplayText()
{
    return errorLine(QCoreApplication::translate("HostOptions",
        "нет дисплея для показа диалога (DISPLAY не задан); "
        "снимки вкладок можно получить с --screenshot DIR"));
}
