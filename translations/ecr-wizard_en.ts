<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>CommandResult</name>
    <message>
        <source>Не хватило памяти для работы с файлом «%1»</source>
        <translation>Not enough memory to work with the file “%1”</translation>
    </message>
</context>
<context>
    <name>DescribeCommand</name>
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
        <source>Параметры оборудования</source>
        <translation>Equipment settings</translation>
    </message>
    <message>
        <source>Модель %1, заводской номер %2, %3</source>
        <translation>Model %1, serial number %2, %3</translation>
    </message>
    <message>
        <source>ru</source>
        <comment>the code of the sheet's language</comment>
        <translation>en</translation>
    </message>
    <message>
        <source>Страница %1 из %2</source>
        <translation>Page %1 of %2</translation>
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
        <source>Параметры --profile и --state называют один файл «%1»; профиль не должен перезаписываться состоянием</source>
        <translation>The options --profile and --state name the same file “%1”; the profile must not be overwritten by the state</translation>
    </message>
    <message>
        <source>Файл выгрузки и файл состояния --state — один файл «%1»</source>
        <translation>The export file and the --state file are the same file “%1”</translation>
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
        <source>Резервная копия --backup и %1 — один файл «%2»</source>
        <translation>The backup --backup and %1 are one file “%2”</translation>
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
        <source>Команда diff сравнивает два файла или файл с ККМ из --profile или --state, но не то и другое</source>
        <translation>The diff command compares two files, or a file with the register from --profile or --state, not both</translation>
    </message>
    <message>
        <source>Команде describe нужен файл листа настроек: --html OUT или --pdf OUT</source>
        <translation>The describe command needs a file for the settings sheet: --html OUT or --pdf OUT</translation>
    </message>
    <message>
        <source>Команда describe описывает файл или ККМ из --profile или --state, но не то и другое</source>
        <translation>The describe command describes a file or the register from --profile or --state, not both</translation>
    </message>
    <message>
        <source>Лист настроек и %1 — один файл «%2»</source>
        <translation>The settings sheet and %1 are one file “%2”</translation>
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
        <source>Использование:
  ecr-wizard [--profile FILE] [--state FILE] [--read-only] [--latency MS] [--journal FILE]
  ecr-wizard --screenshot DIR [те же параметры]
  ecr-wizard export FILE [--groups TITLES] [--profile FILE] [--state FILE] [--json]
  ecr-wizard import FILE [--backup FILE] [--profile FILE] [--state FILE] [--json]
  ecr-wizard check FILE [--model N] [--profile FILE] [--json]
  ecr-wizard diff A [B] [--profile FILE] [--state FILE] [--json]
  ecr-wizard describe [FILE] (--html OUT | --pdf OUT) [--profile FILE] [--state FILE] [--json]
  ecr-wizard --help | --version [--json]

Показывает диалог «Параметры оборудования» с виртуальной ККМ.
  --profile FILE     профиль ККМ (по умолчанию встроенный)
  --state FILE       начать с состояния из FILE, если он есть, и сохранить состояние в него в конце;
                     пока программа работает, файл заблокирован для других её запусков
  --read-only        только просмотр
  --latency MS       каждый вызов драйвера длится MS миллисекунд
  --journal FILE     записывать в FILE каждый вызов драйвера и каждый поиск члена по имени,
                     по одному в строке
  --screenshot DIR   сохранить по снимку каждой вкладки в DIR и выйти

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
  --json             вывести итог команды одним объектом JSON в стандартный вывод

diff показывает настройки, которыми различаются файлы A и B или файл A и ККМ
(без B; ККМ задают --profile и --state, как для export); дата и время выгрузки
не сравниваются. Коды завершения diff: 0 различий нет, 1 есть различия, 2 ошибка.
describe записывает лист настроек файла FILE или ККМ (без FILE) для печати:
  --html OUT         лист в формате HTML
  --pdf OUT          лист в формате PDF

Коды завершения: 0 готово, 1 ошибка, 2 неверная командная строка.
</source>
        <translation>Usage:
  ecr-wizard [--profile FILE] [--state FILE] [--read-only] [--latency MS] [--journal FILE]
  ecr-wizard --screenshot DIR [the same options]
  ecr-wizard export FILE [--groups TITLES] [--profile FILE] [--state FILE] [--json]
  ecr-wizard import FILE [--backup FILE] [--profile FILE] [--state FILE] [--json]
  ecr-wizard check FILE [--model N] [--profile FILE] [--json]
  ecr-wizard diff A [B] [--profile FILE] [--state FILE] [--json]
  ecr-wizard describe [FILE] (--html OUT | --pdf OUT) [--profile FILE] [--state FILE] [--json]
  ecr-wizard --help | --version [--json]

Shows the dialog “Equipment settings” with a virtual register.
  --profile FILE     the register&apos;s profile (the built-in one by default)
  --state FILE       start from the state in FILE when it exists and save the state into it at the end;
                     while the program runs, the file is locked against its other runs
  --read-only        view only
  --latency MS       every driver call takes MS milliseconds
  --journal FILE     write every driver call and every member lookup by name to FILE,
                     one a line
  --screenshot DIR   save a picture of every tab in DIR and exit

export writes the virtual register&apos;s settings to the exchange file FILE, import writes
the settings from FILE to the register.
  --groups TITLES    only these settings groups, separated by commas (&quot;Main,Cashiers&quot;);
                     without it every setting and picture is exported
  --backup FILE      before the first write, save to FILE what the import will overwrite; if the
                     register refuses an entry part-way, write what was saved back to the register

check reads the exchange file FILE without a register and reports every error with its line:
syntax, encoding, keys, texts longer than the limits of the register from --profile, pictures
without their closing empty entry; it warns of values that the setting&apos;s control cannot show
on this model. Exit code 0 without errors (warnings are printed), 1 with errors.
  --model N          the register&apos;s model (by default ModelNumber of the file&apos;s [ECR] section)
  --json             print the command&apos;s result as one JSON object on standard output

diff shows the settings in which the files A and B differ, or the file A and the register
(without B; the register is given by --profile and --state, as for export); the date and time
of the export are not compared. Exit codes of diff: 0 no differences, 1 differences, 2 an error.
describe writes a printable sheet of the settings of FILE or of the register (without FILE):
  --html OUT         the sheet as HTML
  --pdf OUT          the sheet as PDF

Exit codes: 0 done, 1 an error, 2 a wrong command line.
</translation>
    </message>
    <message>
        <source>Неизвестный параметр %1</source>
        <translation>Unknown option %1</translation>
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
        <source>Не удалось создать журнал «%1»: %2</source>
        <translation>Could not create the journal “%1”: %2</translation>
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
        <source>ККМ</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>ККМ из «%1»</source>
        <translation>Register from “%1”</translation>
    </message>
</context>
<context>
    <name>CheckCommand</name>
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
        <translation>File “%1”: %2 errors, %3 warnings</translation>
    </message>
    <message>
        <source>%1: модель %2, ошибок %3, предупреждений %4
</source>
        <translation>%1: model %2, %3 errors, %4 warnings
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
