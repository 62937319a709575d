<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>BusConnection</name>
    <message>
        <source>сеансовой шине D-Bus</source>
        <translation>the D-Bus session bus</translation>
    </message>
    <message>
        <source>шине D-Bus «%1»</source>
        <translation>the D-Bus bus “%1”</translation>
    </message>
    <message>
        <source>Не удалось подключиться к %1: %2</source>
        <translation>Could not connect to %1: %2</translation>
    </message>
</context>
<context>
    <name>BusDriver</name>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 мс</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>Нет связи с шиной D-Bus: %1</source>
        <translation>Not connected to the D-Bus bus: %1</translation>
    </message>
    <message>
        <source>Драйвер «%1» не найден на шине D-Bus: ни одна программа не служит под этим именем</source>
        <translation>Driver “%1” was not found on the D-Bus bus: no program serves under this name</translation>
    </message>
    <message>
        <source>Не удалось найти драйвер «%1» на шине D-Bus: %2</source>
        <translation>Could not look up driver “%1” on the D-Bus bus: %2</translation>
    </message>
    <message>
        <source>Шина D-Bus ответила на поиск драйвера «%1» значением неподходящего типа</source>
        <translation>The D-Bus bus answered the lookup of driver “%1” with a value of the wrong type</translation>
    </message>
    <message>
        <source>Драйверу «%1» по шине D-Bus не передаётся %2</source>
        <translation>Driver “%1” cannot be passed %2 over D-Bus</translation>
    </message>
    <message>
        <source>Драйвер «%1» не ответил на вызов %2 за %3</source>
        <translation>Driver “%1” did not answer the call %2 within %3</translation>
    </message>
    <message>
        <source>Связь с шиной D-Bus потеряна: драйвер «%1» недоступен</source>
        <translation>The connection to the D-Bus bus is lost: driver “%1” cannot be reached</translation>
    </message>
    <message>
        <source>Программа «%1» на шине D-Bus не служит драйвером: у неё нет объекта %2 с интерфейсом %3</source>
        <translation>Program “%1” on the D-Bus bus does not serve a driver: it has no object %2 with interface %3</translation>
    </message>
    <message>
        <source>Драйвер «%1» ответил на вызов %2 значением, которое не передаётся по шине D-Bus (%3)</source>
        <translation>Driver “%1” answered the call %2 with a value that cannot travel over D-Bus (%3)</translation>
    </message>
    <message>
        <source>Драйвер «%1» занят другой программой: он служит ей, пока она не завершится</source>
        <translation>The driver “%1” is busy with another program: it serves that program until it ends</translation>
    </message>
    <message>
        <source>Шина D-Bus не пускает к драйверу «%1»: %2</source>
        <translation>The D-Bus bus denies access to driver “%1”: %2</translation>
    </message>
    <message>
        <source>Драйвер «%1» не принял вызов %2: %3</source>
        <translation>Driver “%1” rejected the call %2: %3</translation>
    </message>
    <message>
        <source>Вызов %1 драйвера «%2» по шине D-Bus не удался: %3</source>
        <translation>The call %1 of driver “%2” over D-Bus failed: %3</translation>
    </message>
    <message>
        <source>Драйвер «%1» ушёл с шины D-Bus: программа, которая его обслуживала, завершилась</source>
        <translation>Driver “%1” left the D-Bus bus: the program serving it has ended</translation>
    </message>
    <message>
        <source>Драйвер «%1» ответил на вызов %2 без значения</source>
        <translation>Driver “%1” answered the call %2 without a value</translation>
    </message>
    <message>
        <source>Драйвер «%1» ответил на вызов %2 значением неподходящего типа «%3»</source>
        <translation>Driver “%1” answered the call %2 with a value of the wrong type “%3”</translation>
    </message>
</context>
<context>
    <name>BusValue</name>
    <message>
        <source>строка с нулевым символом или непарным суррогатом UTF-16</source>
        <translation>a string with a NUL character or an unpaired UTF-16 surrogate</translation>
    </message>
    <message>
        <source>значение типа %1</source>
        <translation>a value of type %1</translation>
    </message>
</context>
<context>
    <name>CheckCommand</name>
    <message>
        <source>номер настройки %1 вне пределов 0…%2, которые пишет выгрузка: импорт передаст его ККМ, а ККМ без такой настройки его пропустит</source>
        <translation>the setting number %1 lies outside 0…%2, which an export writes: an import passes it to the register, and a register without such a setting passes it over</translation>
    </message>
    <message>
        <source>… и ещё ошибок и предупреждений: %1 (показаны первые %2)
</source>
        <translation>… and more errors and warnings: %1 (the first %2 are shown)
</translation>
    </message>
    <message>
        <source>текст длиной %1 символов длиннее предела ККМ в %2 символов</source>
        <translation>a text of %1 characters is longer than the register&apos;s limit of %2 characters</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>предупреждение</source>
        <translation>warning</translation>
    </message>
    <message>
        <source>строка %1</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>файл</source>
        <translation>file</translation>
    </message>
    <message>
        <source>Файл «%1»: ошибок %2, предупреждений %3</source>
        <translation>File “%1”: errors: %2, warnings: %3</translation>
    </message>
    <message>
        <source>%1: модель %2, ошибок %3, предупреждений %4
</source>
        <translation>%1: model %2, errors: %3, warnings: %4
</translation>
    </message>
    <message>
        <source>раздел [%1] уже начат в строке %2; записи отсюда продолжают его</source>
        <translation>section [%1] already began on line %2; the entries from here continue it</translation>
    </message>
    <message>
        <source>ключ уже задан в строке %1 этого раздела; действует первое значение</source>
        <translation>the key is already given on line %1 of this section; the first value counts</translation>
    </message>
</context>
<context>
    <name>CommandResult</name>
    <message>
        <source>Не хватило памяти для работы с файлом «%1»</source>
        <translation>Not enough memory to work with the file “%1”</translation>
    </message>
</context>
<context>
    <name>Console</name>
    <message>
        <source>Итог команды не выведен в стандартный вывод полностью: %1</source>
        <translation>The command&apos;s result was not written whole to standard output: %1</translation>
    </message>
</context>
<context>
    <name>DiffCommand</name>
    <message>
        <source>ККМ</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>%1 шт. (SHA-256 %2)</source>
        <translation>%1 (SHA-256 %2)</translation>
    </message>
    <message>
        <source>Картинки</source>
        <translation>Pictures</translation>
    </message>
</context>
<context>
    <name>DriverAdaptor</name>
    <message>
        <source>Драйвер завершил вызов исключением неизвестного типа</source>
        <translation>The driver ended the call with an exception of an unknown type</translation>
    </message>
    <message>
        <source>Не удалось выставить драйвер на шину D-Bus: путь %1 уже занят</source>
        <translation>Could not serve the driver on the D-Bus bus: path %1 is taken</translation>
    </message>
    <message>
        <source>Не удалось занять имя «%1» на шине D-Bus: %2</source>
        <translation>Could not take the name “%1” on the D-Bus bus: %2</translation>
    </message>
    <message>
        <source>его держала другая программа, она уже ушла с шины</source>
        <translation>another program held it and has left the bus since</translation>
    </message>
    <message>
        <source>его держит другая программа (%1)</source>
        <translation>another program holds it (%1)</translation>
    </message>
    <message>
        <source>его держит другая программа (%1, процесс %2)</source>
        <translation>another program holds it (%1, process %2)</translation>
    </message>
    <message>
        <source>его держит программа %1 (%2, процесс %3)</source>
        <translation>the program %1 holds it (%2, process %3)</translation>
    </message>
    <message>
        <source>Драйвер занят другой программой (%1 на шине D-Bus): он служит ей, пока она не завершится</source>
        <translation>The driver is busy with another program (%1 on the D-Bus bus): it serves that program until it ends</translation>
    </message>
    <message>
        <source>У драйвера нет метода %1: есть MemberId и Invoke</source>
        <translation>The driver has no method %1: there are MemberId and Invoke</translation>
    </message>
    <message>
        <source>MemberId ждёт имя члена (тип s), а пришло «%1»</source>
        <translation>MemberId takes a member name (type s), but got “%1”</translation>
    </message>
    <message>
        <source>Invoke ждёт номер члена, вид вызова и значение (типы iiv), а пришло «%1»</source>
        <translation>Invoke takes a member number, a kind of call and a value (types iiv), but got “%1”</translation>
    </message>
    <message>
        <source>Неизвестный вид вызова %1: бывают 0 (метод), 1 (чтение) и 2 (запись)</source>
        <translation>Unknown kind of call %1: there are 0 (method), 1 (get) and 2 (put)</translation>
    </message>
    <message>
        <source>Значение типа «%1» не передаётся драйверу</source>
        <translation>A value of type “%1” cannot be passed to the driver</translation>
    </message>
</context>
<context>
    <name>ExchangeCommands</name>
    <message>
        <source>Экспорт настроек</source>
        <translation>Exporting settings</translation>
    </message>
    <message>
        <source>Импорт настроек</source>
        <translation>Importing settings</translation>
    </message>
    <message>
        <source>Возврат настроек</source>
        <translation>Restoring the settings</translation>
    </message>
    <message>
        <source>Не удалось вернуть настройки из резервной копии «%1»: %2. ККМ осталась изменённой частично; прежние настройки вернёт команда ecr-wizard import %1</source>
        <translation>Could not restore the settings from the backup “%1”: %2. The register stays partly changed; the command ecr-wizard import %1 restores the earlier settings</translation>
    </message>
    <message>
        <source>Импорт не выполнен: настройки, которые он успел изменить, возвращены из резервной копии «%1»</source>
        <translation>The import failed: the settings it had changed were restored from the backup “%1”</translation>
    </message>
    <message>
        <source>Резервная копия</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>В файле «%1» нет настроек для записи: ничего не записано
</source>
        <translation>The file “%1” holds no settings to write: nothing was written
</translation>
    </message>
</context>
<context>
    <name>HostOptions</name>
    <message>
        <source>Параметр %1 задан дважды</source>
        <translation>The option %1 is given twice</translation>
    </message>
    <message>
        <source>Для параметра %1 не задано значение</source>
        <translation>The option %1 has no value</translation>
    </message>
    <message>
        <source>Задержка «%1» должна быть целым числом миллисекунд от 0 до %2</source>
        <translation>The latency “%1” must be a whole number of milliseconds from 0 to %2</translation>
    </message>
    <message>
        <source>Для параметра --groups не задано ни одной группы</source>
        <translation>The option --groups names no group</translation>
    </message>
    <message>
        <source>Нет группы настроек «%1»; есть группы: %2</source>
        <translation>There is no settings group “%1”; the groups are: %2</translation>
    </message>
    <message>
        <source>Лишний аргумент «%1»</source>
        <translation>Unexpected argument “%1”</translation>
    </message>
    <message>
        <source>Команде %1 нужен ровно один файл</source>
        <translation>The command %1 needs exactly one file</translation>
    </message>
    <message>
        <source>Для команды %1 не задано имя файла</source>
        <translation>The command %1 has no file name</translation>
    </message>
    <message>
        <source>Параметр --groups есть только у команды export</source>
        <translation>Only the export command takes --groups</translation>
    </message>
    <message>
        <source>%1 и %2 — один файл «%3»</source>
        <translation>%1 and %2 are one file “%3”</translation>
    </message>
    <message>
        <source>файл выгрузки</source>
        <translation>the export file</translation>
    </message>
    <message>
        <source>нет дисплея для показа диалога (DISPLAY не задан); снимки вкладок можно получить с --screenshot DIR</source>
        <translation>there is no display to show the dialog on (DISPLAY is not set); pictures of the tabs can be made with --screenshot DIR</translation>
    </message>
    <message>
        <source>Параметр --backup есть только у команды import</source>
        <translation>Only the import command takes --backup</translation>
    </message>
    <message>
        <source>файл импорта</source>
        <translation>the import file</translation>
    </message>
    <message>
        <source>профиль --profile</source>
        <translation>the profile --profile</translation>
    </message>
    <message>
        <source>файл состояния --state</source>
        <translation>the state file --state</translation>
    </message>
    <message>
        <source>резервная копия --backup</source>
        <translation>the backup --backup</translation>
    </message>
    <message>
        <source>Модель «%1» должна быть целым числом от 0 до %2</source>
        <translation>The model “%1” must be an integer from 0 to %2</translation>
    </message>
    <message>
        <source>Команде diff нужны один или два файла</source>
        <translation>The diff command needs one or two files</translation>
    </message>
    <message>
        <source>Команде describe нужен не больше чем один файл</source>
        <translation>The describe command takes at most one file</translation>
    </message>
    <message>
        <source>Параметры --html и --pdf есть только у команды describe</source>
        <translation>Only the describe command takes --html and --pdf</translation>
    </message>
    <message>
        <source>Команде describe нужен файл листа настроек (--html OUT или --pdf OUT) или --json</source>
        <translation>The describe command needs a file for the settings sheet (--html OUT or --pdf OUT) or --json</translation>
    </message>
    <message>
        <source>сравниваемый файл</source>
        <translation>the compared file</translation>
    </message>
    <message>
        <source>описываемый файл</source>
        <translation>the described file</translation>
    </message>
    <message>
        <source>лист --html</source>
        <translation>the sheet --html</translation>
    </message>
    <message>
        <source>лист --pdf</source>
        <translation>the sheet --pdf</translation>
    </message>
    <message>
        <source>журнал --journal</source>
        <translation>the journal --journal</translation>
    </message>
    <message>
        <source>Параметр --model есть только у команды check</source>
        <translation>Only the check command takes --model</translation>
    </message>
    <message>
        <source>Команда check читает файл без ККМ: параметры --state, --journal и --latency к ней не относятся</source>
        <translation>The check command reads a file without a register: --state, --journal and --latency do not apply to it</translation>
    </message>
    <message>
        <source>Параметр --json есть только у команд export, import, check, diff и describe и у --version</source>
        <translation>Only the export, import, check, diff and describe commands and --version take --json</translation>
    </message>
    <message>
        <source>Параметры --read-only и --screenshot относятся к диалогу, а не к командам export, import, diff и describe</source>
        <translation>--read-only and --screenshot belong to the dialog, not to the export, import, diff and describe commands</translation>
    </message>
    <message>
        <source>профили ККМ этой установки лежат в %1</source>
        <translation>the register profiles of this installation are in %1</translation>
    </message>
    <message>
        <source>Не удалось открыть профиль «%1»: нет такого файла ни в текущей папке %2, ни в папке профилей %3</source>
        <translation>Could not open the profile “%1”: there is no such file in the current folder %2 nor in the profiles folder %3</translation>
    </message>
    <message>
        <source>при установке профили ККМ ставятся в %1 от папки программы</source>
        <translation>an installation puts the register profiles in %1 from the program’s folder</translation>
    </message>
    <message>
        <source>Неизвестный параметр %1</source>
        <translation>Unknown option %1</translation>
    </message>
    <message>
        <source>Время ожидания драйвера «%1» должно быть целым числом миллисекунд от 1 до %2</source>
        <translation>The driver timeout “%1” must be a whole number of milliseconds from 1 to %2</translation>
    </message>
    <message>
        <source>Команда diff сравнивает два файла или файл с ККМ из --profile, --state или --bus, но не то и другое</source>
        <translation>The diff command compares two files, or a file with the register from --profile, --state or --bus, not both</translation>
    </message>
    <message>
        <source>Команда describe описывает файл или ККМ из --profile, --state или --bus, но не то и другое</source>
        <translation>The describe command describes a file or the register from --profile, --state or --bus, not both</translation>
    </message>
    <message>
        <source>Команде serve нужно имя, под которым служить: --bus NAME</source>
        <translation>The serve command needs the name to serve under: --bus NAME</translation>
    </message>
    <message>
        <source>Команда serve служит виртуальной ККМ на шине D-Bus: параметры --read-only, --screenshot, --json и --bus-timeout к ней не относятся</source>
        <translation>The serve command serves the virtual register on the D-Bus bus: the options --read-only, --screenshot, --json and --bus-timeout do not apply to it</translation>
    </message>
    <message>
        <source>Параметры --bus-address и --bus-timeout относятся к драйверу на шине: задайте --bus NAME</source>
        <translation>The options --bus-address and --bus-timeout belong to a driver on the bus: give --bus NAME</translation>
    </message>
    <message>
        <source>Команда check читает файл без ККМ: параметр --bus к ней не относится</source>
        <translation>The check command reads a file without a register: the option --bus does not apply to it</translation>
    </message>
    <message>
        <source>Параметр --bus называет драйвер другой программы: параметры --profile, --state, --latency и --journal относятся к виртуальной ККМ и с ним не задаются</source>
        <translation>The option --bus names a driver of another program: the options --profile, --state, --latency and --journal belong to the virtual register and are not given with it</translation>
    </message>
    <message>
        <source>Использование:
  ecr-wizard [--profile FILE] [--state FILE] [--read-only] [--latency MS] [--journal FILE]
  ecr-wizard --screenshot DIR [те же параметры]
  ecr-wizard export FILE [--groups TITLES] [--profile FILE] [--state FILE] [--json]
  ecr-wizard import FILE [--backup FILE] [--profile FILE] [--state FILE] [--json]
  ecr-wizard check FILE [--model N] [--profile FILE] [--json]
  ecr-wizard diff A [B] [--profile FILE] [--state FILE] [--json]
  ecr-wizard describe [FILE] [--html OUT] [--pdf OUT] [--profile FILE] [--state FILE] [--json]
  ecr-wizard --bus NAME [--bus-address ADDR] [--bus-timeout MS] [диалог или команда без --profile,
             --state, --latency и --journal]
  ecr-wizard serve --bus NAME [--bus-address ADDR] [--profile FILE] [--state FILE] [--latency MS]
             [--journal FILE]
  ecr-wizard --help | --version [--json]

Показывает диалог «Параметры оборудования» с виртуальной ККМ.
  --profile FILE     профиль ККМ (по умолчанию встроенный); имя без папки ищется
                     в текущей папке, затем в папке профилей установки;
                     %1
  --state FILE       начать с состояния из FILE, если он есть, и сохранить состояние в него в конце;
                     пока программа работает, файл заблокирован для других её запусков
  --read-only        только просмотр
  --latency MS       каждый вызов драйвера длится MS миллисекунд
  --journal FILE     записывать в FILE каждый вызов драйвера и каждый поиск члена по имени,
                     по одному в строке
  --screenshot DIR   сохранить по снимку каждой вкладки в DIR и выйти
  --bus NAME         вместо виртуальной ККМ — драйвер, которому служит другая программа
                     на шине D-Bus под именем NAME (для диалога и команд export, import,
                     diff и describe)
  --bus-address ADDR шина D-Bus по адресу ADDR (по умолчанию сеансовая шина)
  --bus-timeout MS   сколько ждать ответа драйвера на один вызов (по умолчанию 15000)

serve служит виртуальной ККМ на шине D-Bus под именем из --bus (интерфейс
org.ecrwizard.Driver1), пока не получит SIGTERM или SIGINT; тогда сохраняет состояние
в --state и завершается с кодом 0.

export записывает настройки виртуальной ККМ в файл обмена FILE, import записывает
настройки из FILE в ККМ.
  --groups TITLES    только эти группы настроек, через запятую (&quot;Основные,Кассиры&quot;);
                     без него выгружаются все настройки и картинки
  --backup FILE      до первой записи сохранить в FILE то, что импорт перезапишет; если ККМ
                     откажет в записи на полпути, вернуть сохранённое в ККМ

check читает файл обмена FILE без ККМ и сообщает обо всех ошибках с номерами строк:
синтаксис, кодировка, ключи, тексты длиннее пределов ККМ из --profile, картинки без
завершающей пустой записи; предупреждает о значениях, которые поле настройки не может
показать на этой модели. Код 0 без ошибок (предупреждения выводятся), 1 с ошибками.
  --model N          модель ККМ (по умолчанию ModelNumber из раздела [ECR] файла)

diff показывает настройки, которыми различаются файлы A и B или файл A и ККМ
(без B; ККМ задают --profile и --state, как для export); дата и время выгрузки
не сравниваются. Коды завершения diff: 0 различий нет, 1 есть различия, 2 ошибка.
describe записывает лист настроек файла FILE или ККМ (без FILE) для печати; с --json лист
выводится и в итоге команды (ключ sheet), и тогда файл листа не обязателен:
  --html OUT         лист в формате HTML
  --pdf OUT          лист в формате PDF

export, import, check, diff, describe и --version:
  --json             вывести итог команды одним объектом JSON в стандартный вывод

Коды завершения: 0 готово, 1 ошибка, 2 неверная командная строка.
</source>
        <translation>Usage:
  ecr-wizard [--profile FILE] [--state FILE] [--read-only] [--latency MS] [--journal FILE]
  ecr-wizard --screenshot DIR [the same options]
  ecr-wizard export FILE [--groups TITLES] [--profile FILE] [--state FILE] [--json]
  ecr-wizard import FILE [--backup FILE] [--profile FILE] [--state FILE] [--json]
  ecr-wizard check FILE [--model N] [--profile FILE] [--json]
  ecr-wizard diff A [B] [--profile FILE] [--state FILE] [--json]
  ecr-wizard describe [FILE] [--html OUT] [--pdf OUT] [--profile FILE] [--state FILE] [--json]
  ecr-wizard --bus NAME [--bus-address ADDR] [--bus-timeout MS] [the dialog or a command without --profile,
             --state, --latency and --journal]
  ecr-wizard serve --bus NAME [--bus-address ADDR] [--profile FILE] [--state FILE] [--latency MS]
             [--journal FILE]
  ecr-wizard --help | --version [--json]

Shows the “Equipment settings” dialog with a virtual register.
  --profile FILE     the register&apos;s profile (the built-in one by default); a name without
                     a folder is looked for in the current folder, then in the installation&apos;s
                     profiles folder;
                     %1
  --state FILE       start from the state saved in FILE if it exists, and save the state to it at the end;
                     while the program runs, other runs of it cannot use the file
  --read-only        view the settings without changing them
  --latency MS       make every driver call take MS milliseconds
  --journal FILE     write every driver call and every lookup of a member by name to FILE,
                     one per line
  --screenshot DIR   save a picture of every tab in DIR, then exit
  --bus NAME         instead of the virtual register, the driver that another program serves on
                     the D-Bus bus under the name NAME (for the dialog and the commands export,
                     import, diff and describe)
  --bus-address ADDR the D-Bus bus at the address ADDR (the session bus by default)
  --bus-timeout MS   how long to wait for the driver to answer one call (15000 by default)

serve serves the virtual register on the D-Bus bus under the name given by --bus (interface
org.ecrwizard.Driver1) until it gets SIGTERM or SIGINT; then it saves the state to
--state and exits with 0.

export writes the virtual register&apos;s settings to the exchange file FILE; import writes
the settings from FILE to the register.
  --groups TITLES    only these groups of settings, separated by commas (&quot;Main,Cashiers&quot;);
                     without it, every setting and picture is exported
  --backup FILE      before the first write, save to FILE what the import will overwrite; if the
                     register refuses an entry part-way, write what was saved back to the register

check reads the exchange file FILE without a register and reports every error with its line
number: syntax, encoding, keys, texts longer than the limits of the register from --profile,
pictures without their closing empty entry. It warns of values that the setting&apos;s control
cannot show on this model. It exits with 0 if there are no errors (warnings are printed) and
1 if there are.
  --model N          the register&apos;s model (by default, ModelNumber in the file&apos;s [ECR] section)

diff shows the settings that differ between the files A and B, or between the file A and the
register (without B; --profile and --state give the register, as for export). The date and
time of the export are not compared. diff exits with 0 if there are no differences, 1 if there
are, and 2 on an error.
describe writes a printable sheet of the settings of FILE, or of the register (without FILE); with
--json the sheet is also in the command&apos;s result (the key sheet), and a sheet file is then optional:
  --html OUT         write the sheet as HTML
  --pdf OUT          write the sheet as PDF

export, import, check, diff, describe and --version:
  --json             print the command&apos;s result as one JSON object on standard output

Exit codes: 0 done, 1 error, 2 invalid command line.
</translation>
    </message>
</context>
<context>
    <name>ImportBackup</name>
    <message>
        <source>Не удалось записать резервную копию «%1»</source>
        <translation>Could not write the backup “%1”</translation>
    </message>
</context>
<context>
    <name>PdfSheet</name>
    <message>
        <source>Параметры оборудования</source>
        <translation>Equipment settings</translation>
    </message>
    <message>
        <source>Страница %1 из %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>RegisterProfile</name>
    <message>
        <source>Файл состояния «%1»</source>
        <translation>State file “%1”</translation>
    </message>
    <message>
        <source>Профиль «%1»</source>
        <translation>Profile “%1”</translation>
    </message>
    <message>
        <source>%1, строка %2: %3</source>
        <translation>%1, line %2: %3</translation>
    </message>
    <message>
        <source>ключ «%1»: %2</source>
        <translation>key “%1”: %2</translation>
    </message>
    <message>
        <source>ключ «%1» раздела «%2» не является номером назначения</source>
        <translation>the key “%1” of section “%2” is not a purpose number</translation>
    </message>
    <message>
        <source>нет номера модели (ключ «ModelNumber» раздела «ECR»)</source>
        <translation>no model number (key “ModelNumber” of section “ECR”)</translation>
    </message>
    <message>
        <source>версия «%1» не оканчивается точкой и номером сборки</source>
        <translation>the version “%1” does not end with a dot and the build number</translation>
    </message>
    <message>
        <source>признак фискализации «%1» не равен Yes или No</source>
        <translation>the fiscal flag “%1” is neither Yes nor No</translation>
    </message>
    <message>
        <source>назначение %1 раздела «%2» указано дважды</source>
        <translation>purpose %1 of section “%2” is given twice</translation>
    </message>
    <message>
        <source>значение %1: %2</source>
        <translation>value %1: %2</translation>
    </message>
    <message>
        <source>запись картинки «%1» не состоит из пар шестнадцатеричных цифр</source>
        <translation>the picture record “%1” is not made of pairs of hexadecimal digits</translation>
    </message>
    <message>
        <source>запись картинки «%1» не имеет вида «%2»</source>
        <translation>the picture record “%1” does not have the form “%2”</translation>
    </message>
    <message>
        <source>«%1» не является регулярным выражением: %2</source>
        <translation>“%1” is not a regular expression: %2</translation>
    </message>
    <message>
        <source>неизвестный ключ «%1» раздела «%2»</source>
        <translation>unknown key “%1” of section “%2”</translation>
    </message>
    <message>
        <source>длина строки %1 меньше нуля</source>
        <translation>the line length %1 is below zero</translation>
    </message>
    <message>
        <source>«%1» не является методом ККМ</source>
        <translation>“%1” is not a method of the register</translation>
    </message>
    <message>
        <source>метод «%1» не выбирает параметр по назначению</source>
        <translation>the method “%1” does not choose a setting by purpose</translation>
    </message>
    <message>
        <source>в ключе «%1» не указаны назначения</source>
        <translation>the key “%1” names no purposes</translation>
    </message>
    <message>
        <source>«%1» не является списком номеров и диапазонов вида «0-5,121»</source>
        <translation>“%1” is not a list of numbers and ranges such as “0-5,121”</translation>
    </message>
    <message>
        <source>Не удалось открыть файл состояния «%1»: %2</source>
        <translation>Could not open the state file “%1”: %2</translation>
    </message>
    <message>
        <source>Не удалось открыть профиль «%1»: %2</source>
        <translation>Could not open the profile “%1”: %2</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл состояния «%1»: %2</source>
        <translation>Could not read the state file “%1”: %2</translation>
    </message>
    <message>
        <source>Не удалось прочитать профиль «%1»: %2</source>
        <translation>Could not read the profile “%1”: %2</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл состояния «%1»: он больше %2 МиБ</source>
        <translation>Could not read the state file “%1”: it is larger than %2 MiB</translation>
    </message>
    <message>
        <source>Не удалось прочитать профиль «%1»: он больше %2 МиБ</source>
        <translation>Could not read the profile “%1”: it is larger than %2 MiB</translation>
    </message>
    <message>
        <source>Встроенный профиль по умолчанию недоступен</source>
        <translation>The built-in default profile is not available</translation>
    </message>
    <message>
        <source>Не удалось записать файл «%1»: %2</source>
        <translation>Could not write the file “%1”: %2</translation>
    </message>
</context>
<context>
    <name>RegisterSession</name>
    <message>
        <source>Нет папки для файла состояния «%1»</source>
        <translation>There is no folder for the state file “%1”</translation>
    </message>
    <message>
        <source>Файл состояния «%1» занят другим запуском ecr-wizard: он не освободился за %2 с</source>
        <translation>The state file “%1” is in use by another run of ecr-wizard: it was not released within %2 s</translation>
    </message>
    <message>
        <source>на его месте символическая ссылка</source>
        <translation>a symbolic link is in its place</translation>
    </message>
    <message>
        <source>Не удалось заблокировать файл состояния «%1»: файл блокировки «%2»: %3</source>
        <translation>Could not lock the state file “%1”: the lock file “%2”: %3</translation>
    </message>
    <message>
        <source>Журнал «%1» записан не полностью: %2</source>
        <translation>The journal “%1” was not written completely: %2</translation>
    </message>
</context>
<context>
    <name>ScreenshotRunner</name>
    <message>
        <source>Не удалось создать папку для снимков «%1»</source>
        <translation>Could not create the folder for pictures “%1”</translation>
    </message>
    <message>
        <source>Сообщение об ошибке: %1</source>
        <translation>Error message: %1</translation>
    </message>
    <message>
        <source>Вкладку %1 «%2» нельзя выбрать</source>
        <translation>Tab %1 “%2” cannot be selected</translation>
    </message>
    <message>
        <source>Не удалось сохранить снимок «%1»</source>
        <translation>Could not save the picture “%1”</translation>
    </message>
    <message>
        <source>Не удалось вернуться на вкладку %1 «%2», с которой открылся диалог</source>
        <translation>Could not return to tab %1 “%2”, on which the dialog opened</translation>
    </message>
    <message>
        <source>Диалог с вкладками pagesInfo не появился за %1 с</source>
        <translation>The dialog with the tabs pagesInfo did not appear within %1 s</translation>
    </message>
    <message>
        <source>Диалог с вкладками pagesInfo не был показан</source>
        <translation>The dialog with the tabs pagesInfo was not shown</translation>
    </message>
    <message>
        <source>В диалоге нет вкладок для снимков</source>
        <translation>The dialog has no tabs to take pictures of</translation>
    </message>
</context>
<context>
    <name>SettingsCatalogue</name>
    <message>
        <source>включено</source>
        <translation>on</translation>
    </message>
    <message>
        <source>выключено</source>
        <translation>off</translation>
    </message>
    <message>
        <source>%1 (не число)</source>
        <translation>%1 (not a number)</translation>
    </message>
    <message>
        <source>%1 (нет такого пункта в списке)</source>
        <translation>%1 (no such item in the list)</translation>
    </message>
    <message>
        <source>значение %1 не соответствует ни одному пункту списка «%2»</source>
        <translation>the value %1 matches no item of the list “%2”</translation>
    </message>
    <message>
        <source>значение %1 вне пределов %2…%3 поля «%4»</source>
        <translation>the value %1 lies outside %2…%3 of the field “%4”</translation>
    </message>
</context>
<context>
    <name>SettingsSheet</name>
    <message>
        <source>Параметры оборудования: %1</source>
        <translation>Equipment settings: %1</translation>
    </message>
    <message>
        <source>ККМ</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Картинки</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>%1 шт. (SHA-256 %2)</source>
        <translation>%1 (SHA-256 %2)</translation>
    </message>
    <message>
        <source>Модель %1, заводской номер %2, %3</source>
        <translation>Model %1, serial number %2, %3</translation>
    </message>
    <message>
        <source>Файл не называет ККМ: в нём нет записей раздела [ECR]</source>
        <translation>The file names no register: it holds no entries of section [ECR]</translation>
    </message>
    <message>
        <source>Настройки названы так, как их показывает диалог модели %1</source>
        <translation>The settings are named as the dialog of model %1 shows them</translation>
    </message>
    <message>
        <source>ru</source>
        <comment>the code of the sheet&apos;s language</comment>
        <translation>en</translation>
    </message>
    <message>
        <source>%1 × %2 точек</source>
        <translation>%1 × %2 dots</translation>
    </message>
    <message>
        <source>Картинка</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Записей</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>Размер</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>ККМ этой модели не хранит картинок</source>
        <translation>A register of this model holds no pictures</translation>
    </message>
    <message>
        <source>Картинок нет</source>
        <translation>No pictures</translation>
    </message>
</context>
<context>
    <name>SettingsSnapshot</name>
    <message>
        <source>Модель</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Описание модели</source>
        <translation>Model description</translation>
    </message>
    <message>
        <source>Заводской номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Версия</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Кодовая страница</source>
        <translation>Code page</translation>
    </message>
    <message>
        <source>Фискализирована</source>
        <translation>Fiscalised</translation>
    </message>
    <message>
        <source>Дата выгрузки</source>
        <translation>Export date</translation>
    </message>
    <message>
        <source>Время выгрузки</source>
        <translation>Export time</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
</context>
<context>
    <name>SignalWatcher</name>
    <message>
        <source>Не удалось подготовить обработку сигналов завершения</source>
        <translation>Could not prepare the handling of termination signals</translation>
    </message>
</context>
<context>
    <name>SnapshotSources</name>
    <message>
        <source>ККМ</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>ККМ из «%1»</source>
        <translation>Register from “%1”</translation>
    </message>
</context>
<context>
    <name>WizardLibrary</name>
    <message>
        <source>Не удалось загрузить библиотеку %1: %2</source>
        <translation>Could not load the library %1: %2</translation>
    </message>
    <message>
        <source>%1: нет функции WizardShow</source>
        <translation>%1: no function WizardShow</translation>
    </message>
</context>
</TS>
