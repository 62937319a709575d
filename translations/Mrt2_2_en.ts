<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>AdditionPage</name>
    <message>
        <source>Яркость печати:</source>
        <translation>Print brightness:</translation>
    </message>
    <message>
        <source>Количество товаров в таблице:</source>
        <translation>Items in the goods table:</translation>
    </message>
    <message>
        <source>Гориз. смещение на ПД:</source>
        <translation>Horiz. offset on slip:</translation>
    </message>
    <message>
        <source>Вертик. смещение на ПД:</source>
        <translation>Vert. offset on slip:</translation>
    </message>
    <message>
        <source>Количество строк клише на ПД:</source>
        <translation>Header lines on slip:</translation>
    </message>
    <message>
        <source>Звуковой сигн. при нажатии:</source>
        <translation>Key click sound:</translation>
    </message>
    <message>
        <source>Отключ. MP3 при обр. связи:</source>
        <translation>MP3 off on link loss:</translation>
    </message>
    <message>
        <source>Разрядность сумм:</source>
        <translation>Amount digits:</translation>
    </message>
    <message>
        <source>Переход между режимами:</source>
        <translation>Mode switching:</translation>
    </message>
    <message>
        <source>Подсветка:</source>
        <translation>Backlight:</translation>
    </message>
    <message>
        <source>Засыпание</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>Работа с секциями:</source>
        <translation>Departments in use:</translation>
    </message>
    <message>
        <source>Работа с кодами товаров:</source>
        <translation>Item codes:</translation>
    </message>
    <message>
        <source>Работа со свободной ценой:</source>
        <translation>Free price:</translation>
    </message>
</context>
<context>
    <name>CashiersPage</name>
    <message>
        <source>Кассиры</source>
        <translation>Cashiers</translation>
    </message>
    <message>
        <source>Показать пароли</source>
        <translation>Show passwords</translation>
    </message>
    <message>
        <source>Админ.</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>Сис.админ.</source>
        <translation>Sys. admin</translation>
    </message>
</context>
<context>
    <name>ClisheKindPage</name>
    <message>
        <source>Печать рекламного текста:</source>
        <translation>Footer text printing:</translation>
    </message>
</context>
<context>
    <name>CommonPage</name>
    <message>
        <source>Общее</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Номер ККМ в магазине:</source>
        <translation>Register number in the shop:</translation>
    </message>
    <message>
        <source>Режим работы ККМ:</source>
        <translation>Register mode:</translation>
    </message>
    <message>
        <source>Отрезка:</source>
        <translation>Paper cut:</translation>
    </message>
    <message>
        <source>Работа с принтером ПД :</source>
        <translation>Slip printer:</translation>
    </message>
    <message>
        <source>Пароль для доступа к ККМ:</source>
        <translation>Register access password:</translation>
    </message>
    <message>
        <source>Показать пароли</source>
        <translation>Show passwords</translation>
    </message>
    <message>
        <source>Тестовый прогон (период, сек / кол-во):</source>
        <translation>Test run (period, s / count):</translation>
    </message>
    <message>
        <source>/</source>
        <translation>/</translation>
    </message>
    <message>
        <source>Тестовый прогон, период, сек</source>
        <translation>Test run, period, s</translation>
    </message>
    <message>
        <source>Тестовый прогон, кол-во</source>
        <translation>Test run, count</translation>
    </message>
    <message>
        <source>Макс. время простоя ЭКЛЗ, часов:</source>
        <translation>Max. EKLZ idle time, hours:</translation>
    </message>
    <message>
        <source>Открывать денежный ящик</source>
        <translation>Open the cash drawer</translation>
    </message>
    <message>
        <source>Производить инкассацию</source>
        <translation>Do cash collection</translation>
    </message>
    <message>
        <source>Обнулять счетчик чеков</source>
        <translation>Reset the receipt counter</translation>
    </message>
    <message>
        <source>Весовые датчики</source>
        <translation>Weight sensors</translation>
    </message>
    <message>
        <source>Устройства</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>Порт 1:</source>
        <translation>Port 1:</translation>
    </message>
    <message>
        <source>Скорость порта 1:</source>
        <translation>Port 1 speed:</translation>
    </message>
    <message>
        <source>Скорость:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Порт 2:</source>
        <translation>Port 2:</translation>
    </message>
    <message>
        <source>Скорость порта 2:</source>
        <translation>Port 2 speed:</translation>
    </message>
    <message>
        <source>Порт 3:</source>
        <translation>Port 3:</translation>
    </message>
    <message>
        <source>Скорость порта 3:</source>
        <translation>Port 3 speed:</translation>
    </message>
    <message>
        <source>Порт 4:</source>
        <translation>Port 4:</translation>
    </message>
</context>
<context>
    <name>CurrencyPage</name>
    <message>
        <source>Валюта</source>
        <translation>Currency</translation>
    </message>
</context>
<context>
    <name>DepartmentsPage</name>
    <message>
        <source>Секции</source>
        <translation>Departments</translation>
    </message>
</context>
<context>
    <name>DiscountsPage</name>
    <message>
        <source>Скидки/надбавки</source>
        <translation>Discounts/surcharges</translation>
    </message>
    <message>
        <source>Применение скидок:</source>
        <translation>Discounts allowed:</translation>
    </message>
    <message>
        <source>Скидка по умолчанию:</source>
        <translation>Default discount:</translation>
    </message>
    <message>
        <source>Применение надбавок:</source>
        <translation>Surcharges allowed:</translation>
    </message>
    <message>
        <source>Надбавка по умолчанию:</source>
        <translation>Default surcharge:</translation>
    </message>
</context>
<context>
    <name>Dispatch</name>
    <message>
        <source>Объект драйвера не задан</source>
        <translation>No driver object is given</translation>
    </message>
    <message>
        <source>Драйвер не поддерживает член &quot;%1&quot;</source>
        <translation>The driver does not support the member &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Ошибка вызова &quot;%1&quot;: %2</source>
        <translation>Error calling &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Драйвер вернул для &quot;%1&quot; значение неверного типа (%2)</source>
        <translation>The driver returned a value of the wrong type for &quot;%1&quot; (%2)</translation>
    </message>
    <message>
        <source>Драйвер вернул для &quot;%1&quot; значение %2, а не целое число от %3 до %4</source>
        <translation>The driver returned the value %2 for &quot;%1&quot; instead of a whole number from %3 to %4</translation>
    </message>
    <message>
        <source>Драйвер вернул для &quot;%1&quot; значение %2, а не конечное число</source>
        <translation>The driver returned the value %2 for &quot;%1&quot; instead of a finite number</translation>
    </message>
    <message>
        <source>пусто</source>
        <translation>empty</translation>
    </message>
</context>
<context>
    <name>DriverCodes</name>
    <message>
        <source>Ошибка драйвера, код %1</source>
        <translation>Driver error, code %1</translation>
    </message>
</context>
<context>
    <name>ErrorGuard</name>
    <message>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>ExchangeFile</name>
    <message>
        <source>текст больше %1 МиБ не может быть файлом обмена</source>
        <translation>a text larger than %1 MiB cannot be an exchange file</translation>
    </message>
    <message>
        <source>строка не завершена концом строки, файл обрывается</source>
        <translation>the line has no line end, the file breaks off</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1: %2</source>
        <translation>Could not open the file %1: %2</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл %1: %2</source>
        <translation>Could not read the file %1: %2</translation>
    </message>
    <message>
        <source>строка содержит нулевой байт, это не текстовый файл</source>
        <translation>the line contains a zero byte, this is not a text file</translation>
    </message>
    <message>
        <source>заголовок раздела не закрыт скобкой «]»</source>
        <translation>the section header is not closed with “]”</translation>
    </message>
    <message>
        <source>строка не является ни заголовком раздела, ни записью «ключ=значение»</source>
        <translation>the line is neither a section header nor a “key=value” entry</translation>
    </message>
    <message>
        <source>Недопустимое имя раздела файла обмена: %1</source>
        <translation>Invalid section name in the exchange file: %1</translation>
    </message>
    <message>
        <source>Недопустимый ключ %1 в разделе %2 файла обмена</source>
        <translation>Invalid key %1 in section %2 of the exchange file</translation>
    </message>
    <message>
        <source>Значение ключа %1 раздела %2 содержит перевод строки или нулевой байт и не может быть записано в файл обмена</source>
        <translation>The value of key %1 in section %2 contains a line break or a zero byte and cannot be written to the exchange file</translation>
    </message>
    <message>
        <source>Ключ %1 раздела %2 уже записан в файл обмена</source>
        <translation>Key %1 of section %2 is already written to the exchange file</translation>
    </message>
    <message>
        <source>Ошибка записи файла обмена: %1</source>
        <translation>Error writing the exchange file: %1</translation>
    </message>
    <message>
        <source>файл не открыт</source>
        <translation>the file is not open</translation>
    </message>
    <message>
        <source>Раздел %1 файла обмена уже записан</source>
        <translation>Section %1 of the exchange file is already written</translation>
    </message>
    <message>
        <source>Файлы импорта/экспорта(*.xch);;Все файлы (*)</source>
        <translation>Import/export files (*.xch);;All files (*)</translation>
    </message>
    <message>
        <source>Файл %1 больше %2 МиБ и не может быть файлом обмена</source>
        <translation>The file %1 is larger than %2 MiB and cannot be an exchange file</translation>
    </message>
    <message>
        <source>символ CR (возврат каретки) без LF: строки файла обмена оканчиваются на CR LF или LF, а не на одиночный CR</source>
        <translation>a CR (carriage return) without LF: the lines of an exchange file end in CR LF or LF, not in a lone CR</translation>
    </message>
    <message>
        <source>символ, которого нет в кодировке Windows-1251, или байты не в UTF-8 читаются как «?»</source>
        <translation>a character that Windows-1251 lacks, or bytes that are not UTF-8, read as “?”</translation>
    </message>
</context>
<context>
    <name>ExchangeFileFaults</name>
    <message>
        <source>не содержит данных обмена: в нём нет ни одного из разделов [ECR], [Values], [Captions], [Pictures]</source>
        <translation>holds no exchange data: it has none of the sections [ECR], [Values], [Captions], [Pictures]</translation>
    </message>
    <message>
        <source>картинка не завершена пустой записью</source>
        <translation>the picture is not closed by an empty entry</translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <source>Экспорт настроек</source>
        <translation>Exporting settings</translation>
    </message>
    <message>
        <source>Настройка [%1] %2: %3</source>
        <translation>Setting [%1] %2: %3</translation>
    </message>
    <message>
        <source>Не удалось прочитать %1 (назначение %2) для резервной копии: %3</source>
        <translation>Could not read the %1 (purpose %2) for the backup: %3</translation>
    </message>
    <message>
        <source>значение</source>
        <translation>value</translation>
    </message>
    <message>
        <source>текст</source>
        <translation>text</translation>
    </message>
</context>
<context>
    <name>FileAccess</name>
    <message>
        <source>Не удалось создать файл %1</source>
        <translation>Could not create the file %1</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1</source>
        <translation>Could not write the file %1</translation>
    </message>
    <message>
        <source>Не удалось заменить файл %1</source>
        <translation>Could not replace the file %1</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>это именованный канал</source>
        <translation>it is a named pipe</translation>
    </message>
    <message>
        <source>это устройство</source>
        <translation>it is a device</translation>
    </message>
    <message>
        <source>это сокет</source>
        <translation>it is a socket</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>нет места на диске</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>превышена дисковая квота</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>нет прав доступа</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>файловая система доступна только для чтения</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>программа, читавшая вывод, закрыла канал</source>
        <translation>the program reading the output closed the pipe</translation>
    </message>
    <message>
        <source>нет такой папки</source>
        <translation>no such folder</translation>
    </message>
    <message>
        <source>символические ссылки ведут по кругу или их слишком много</source>
        <translation>the symbolic links form a loop or there are too many of them</translation>
    </message>
    <message>
        <source>системная ошибка %1</source>
        <translation>system error %1</translation>
    </message>
    <message>
        <source>: файл не создан</source>
        <translation>: the file was not created</translation>
    </message>
    <message>
        <source>: %1, а не обычный файл</source>
        <translation>: %1, not a regular file</translation>
    </message>
    <message>
        <source>: файл защищён от записи</source>
        <translation>: the file is write-protected</translation>
    </message>
    <message>
        <source>: на диске %1 байт из %2</source>
        <translation>: %1 bytes of %2 on the disk</translation>
    </message>
    <message>
        <source>Файл %1 заменён, но система не подтвердила, что он сохранён на диске: %2</source>
        <translation>The file %1 was replaced, but the system did not confirm that it is saved on the disk: %2</translation>
    </message>
    <message>
        <source>нет такого файла</source>
        <translation>no such file</translation>
    </message>
    <message>
        <source>, а не файл</source>
        <translation>, not a file</translation>
    </message>
</context>
<context>
    <name>Import</name>
    <message>
        <source>Файл «%1»%2, строка %3: %4</source>
        <translation>File “%1”%2, line %3: %4</translation>
    </message>
    <message>
        <source>, раздел [%1]</source>
        <translation>, section [%1]</translation>
    </message>
    <message>
        <source> повреждён</source>
        <translation> is damaged</translation>
    </message>
    <message>
        <source>Импорт настроек</source>
        <translation>Importing settings</translation>
    </message>
    <message>
        <source>строка %1, </source>
        <translation>line %1, </translation>
    </message>
    <message>
        <source>Файл «%1» %2; ничего не записано</source>
        <translation>The file “%1” %2; nothing was written</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Основные</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>Дополнительные</source>
        <translation>Additional</translation>
    </message>
    <message>
        <source>Оплата/скидки</source>
        <translation>Payment/discounts</translation>
    </message>
    <message>
        <source>Кассиры</source>
        <translation>Cashiers</translation>
    </message>
    <message>
        <source>Клише/реклама</source>
        <translation>Header/footer</translation>
    </message>
    <message>
        <source>Клише</source>
        <translation>Header</translation>
    </message>
    <message>
        <source>Реклама</source>
        <translation>Footer</translation>
    </message>
    <message>
        <source>Печать клише</source>
        <translation>Print header</translation>
    </message>
    <message>
        <source>Печать конца чека</source>
        <translation>Print receipt footer</translation>
    </message>
    <message>
        <source>Секции</source>
        <translation>Departments</translation>
    </message>
    <message>
        <source>Налоги</source>
        <translation>Taxes</translation>
    </message>
    <message>
        <source>Валюта</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Параметры оборудования</source>
        <translation>Equipment settings</translation>
    </message>
    <message>
        <source> !!! ТОЛЬКО ПРОСМОТР !!!</source>
        <translation> !!! VIEW ONLY !!!</translation>
    </message>
    <message>
        <source>В макете диалога нет элемента %1</source>
        <translation>The dialog layout has no element %1</translation>
    </message>
    <message>
        <source>Диалог настроек требует приложения с графическим интерфейсом</source>
        <translation>The settings dialog needs an application with a graphical user interface</translation>
    </message>
    <message>
        <source>Объект драйвера не задан</source>
        <translation>No driver object is given</translation>
    </message>
</context>
<context>
    <name>MainDialogBase</name>
    <message>
        <source>Чтение настроек</source>
        <translation>Reading settings</translation>
    </message>
    <message>
        <source>Запись настроек</source>
        <translation>Writing settings</translation>
    </message>
</context>
<context>
    <name>PaymentsPage</name>
    <message>
        <source>Способы расчета</source>
        <translation>Payment types</translation>
    </message>
    <message>
        <source>Применение способа расчета 1:</source>
        <translation>Use of payment type 1:</translation>
    </message>
    <message>
        <source>Применение способа расчета 2:</source>
        <translation>Use of payment type 2:</translation>
    </message>
    <message>
        <source>Применение способа расчета 3:</source>
        <translation>Use of payment type 3:</translation>
    </message>
    <message>
        <source>Признак сп. расчета по умолч.:</source>
        <translation>Default payment method:</translation>
    </message>
    <message>
        <source>Сп. расчета в драйвере</source>
        <translation>Payment type in driver</translation>
    </message>
    <message>
        <source>Параметр &quot;Способ расчета %1&quot; доступен только для чтения.</source>
        <translation>The parameter &quot;Payment type %1&quot; is read-only.</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>Запись %1 картинки %2 не может быть сохранена в файле обмена без искажения</source>
        <translation>Record %1 of picture %2 cannot be saved in the exchange file without distortion</translation>
    </message>
</context>
<context>
    <name>PrintPage</name>
    <message>
        <source>Необнуляемая сумма:</source>
        <translation>Non-resettable total:</translation>
    </message>
    <message>
        <source>Код / штрих-код:</source>
        <translation>Code / barcode:</translation>
    </message>
    <message>
        <source>Номер цеха:</source>
        <translation>Workshop number:</translation>
    </message>
    <message>
        <source>Номер счета:</source>
        <translation>Bill number:</translation>
    </message>
    <message>
        <source>Номер места:</source>
        <translation>Seat number:</translation>
    </message>
    <message>
        <source>Название секции:</source>
        <translation>Department name:</translation>
    </message>
    <message>
        <source>Название товара:</source>
        <translation>Item name:</translation>
    </message>
    <message>
        <source>Остаток ФП:</source>
        <translation>Fiscal memory left:</translation>
    </message>
    <message>
        <source>На ЧЛ сжатый шрифт:</source>
        <translation>Compact font on receipt tape:</translation>
    </message>
    <message>
        <source>На КЛ сжатый шрифт:</source>
        <translation>Compact font on journal tape:</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SelectSettingsDialog</name>
    <message>
        <source>Выбор настроек</source>
        <translation>Select settings</translation>
    </message>
    <message>
        <source>Группы настроек для экспорта</source>
        <translation>Settings groups to export</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Основные</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>Порты</source>
        <translation>Ports</translation>
    </message>
    <message>
        <source>Дополнительные</source>
        <translation>Additional</translation>
    </message>
    <message>
        <source>Оплата</source>
        <translation>Payment</translation>
    </message>
    <message>
        <source>Скидки</source>
        <translation>Discounts</translation>
    </message>
    <message>
        <source>Клише/реклама</source>
        <translation>Header/footer</translation>
    </message>
    <message>
        <source>Налоги</source>
        <translation>Taxes</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>Кассиры</source>
        <translation>Cashiers</translation>
    </message>
    <message>
        <source>Секции</source>
        <translation>Departments</translation>
    </message>
    <message>
        <source>Валюта</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>Таблица групп настроек: нет строки %1</source>
        <translation>Settings group table: there is no row %1</translation>
    </message>
    <message>
        <source>Таблица групп настроек: строка %1 ссылается на строку %2, которая не стоит перед ней</source>
        <translation>Settings group table: row %1 refers to row %2, which does not stand before it</translation>
    </message>
    <message>
        <source>Нет группы настроек «%1»</source>
        <translation>There is no settings group “%1”</translation>
    </message>
    <message>
        <source>Не указано ни одной группы настроек</source>
        <translation>No settings group is given</translation>
    </message>
</context>
<context>
    <name>SettingAccess</name>
    <message>
        <source>Драйвер не поддерживает член &quot;Caption&quot;</source>
        <translation>The driver does not support the member &quot;Caption&quot;</translation>
    </message>
    <message>
        <source>Ошибка вызова &quot;Caption&quot;: %1</source>
        <translation>Error calling &quot;Caption&quot;: %1</translation>
    </message>
    <message>
        <source>Драйвер не вернул значение свойства &quot;Caption&quot;</source>
        <translation>The driver returned no value for the property &quot;Caption&quot;</translation>
    </message>
    <message>
        <source>Драйвер вернул для &quot;Value&quot; настройки [Values] %1 значение %2: её поле показывает только целые числа от %3 до %4</source>
        <translation>The driver returned the value %2 for &quot;Value&quot; of the setting [Values] %1: its field shows only whole numbers from %3 to %4</translation>
    </message>
</context>
<context>
    <name>SettingTables</name>
    <message>
        <source>3 разряда</source>
        <translation>3 digits</translation>
    </message>
    <message>
        <source>4 разряда</source>
        <translation>4 digits</translation>
    </message>
    <message>
        <source>5 разрядов</source>
        <translation>5 digits</translation>
    </message>
    <message>
        <source>6 разрядов</source>
        <translation>6 digits</translation>
    </message>
    <message>
        <source>7 разрядов</source>
        <translation>7 digits</translation>
    </message>
    <message>
        <source>8 разрядов</source>
        <translation>8 digits</translation>
    </message>
    <message>
        <source>9 разрядов</source>
        <translation>9 digits</translation>
    </message>
    <message>
        <source>10 разрядов</source>
        <translation>10 digits</translation>
    </message>
    <message>
        <source>Запрещена</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>Внутренние коды</source>
        <translation>Internal codes</translation>
    </message>
    <message>
        <source>Внешние коды</source>
        <translation>External codes</translation>
    </message>
    <message>
        <source>Внешние коды по цене</source>
        <translation>External codes by price</translation>
    </message>
    <message>
        <source>С клавиатуры</source>
        <translation>From the keyboard</translation>
    </message>
    <message>
        <source>С помощью ключа</source>
        <translation>With a key</translation>
    </message>
    <message>
        <source>Не подсвечивать</source>
        <translation>No backlight</translation>
    </message>
    <message>
        <source>Подсвечивать при нажатии</source>
        <translation>Backlight on key press</translation>
    </message>
    <message>
        <source>Подсвечивать всегда</source>
        <translation>Backlight always on</translation>
    </message>
    <message>
        <source>Минимальная</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Средняя</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Нормальная</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Высокая</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Одна секция</source>
        <translation>One department</translation>
    </message>
    <message>
        <source>Несколько секций</source>
        <translation>Several departments</translation>
    </message>
    <message>
        <source>Не засыпать</source>
        <translation>Never sleep</translation>
    </message>
    <message>
        <source>1 час</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>2 часа</source>
        <translation>2 hours</translation>
    </message>
    <message>
        <source>3 часа</source>
        <translation>3 hours</translation>
    </message>
    <message>
        <source>4 часа</source>
        <translation>4 hours</translation>
    </message>
    <message>
        <source>5 часов</source>
        <translation>5 hours</translation>
    </message>
    <message>
        <source>6 часов</source>
        <translation>6 hours</translation>
    </message>
    <message>
        <source>7 часов</source>
        <translation>7 hours</translation>
    </message>
    <message>
        <source>8 часов</source>
        <translation>8 hours</translation>
    </message>
    <message>
        <source>9 часов</source>
        <translation>9 hours</translation>
    </message>
    <message>
        <source>10 часов</source>
        <translation>10 hours</translation>
    </message>
    <message>
        <source>11 часов</source>
        <translation>11 hours</translation>
    </message>
    <message>
        <source>12 часов</source>
        <translation>12 hours</translation>
    </message>
    <message>
        <source>13 часов</source>
        <translation>13 hours</translation>
    </message>
    <message>
        <source>14 часов</source>
        <translation>14 hours</translation>
    </message>
    <message>
        <source>15 часов</source>
        <translation>15 hours</translation>
    </message>
    <message>
        <source>16 часов</source>
        <translation>16 hours</translation>
    </message>
    <message>
        <source>17 часов</source>
        <translation>17 hours</translation>
    </message>
    <message>
        <source>18 часов</source>
        <translation>18 hours</translation>
    </message>
    <message>
        <source>19 часов</source>
        <translation>19 hours</translation>
    </message>
    <message>
        <source>20 часов</source>
        <translation>20 hours</translation>
    </message>
    <message>
        <source>21 час</source>
        <translation>21 hours</translation>
    </message>
    <message>
        <source>22 часа</source>
        <translation>22 hours</translation>
    </message>
    <message>
        <source>23 часа</source>
        <translation>23 hours</translation>
    </message>
    <message>
        <source>1200 бод</source>
        <translation>1200 baud</translation>
    </message>
    <message>
        <source>2400 бод</source>
        <translation>2400 baud</translation>
    </message>
    <message>
        <source>4800 бод</source>
        <translation>4800 baud</translation>
    </message>
    <message>
        <source>9600 бод</source>
        <translation>9600 baud</translation>
    </message>
    <message>
        <source>14400 бод</source>
        <translation>14400 baud</translation>
    </message>
    <message>
        <source>38400 бод</source>
        <translation>38400 baud</translation>
    </message>
    <message>
        <source>57600 бод</source>
        <translation>57600 baud</translation>
    </message>
    <message>
        <source>115200 бод</source>
        <translation>115200 baud</translation>
    </message>
    <message>
        <source>Нет устройства</source>
        <translation>No device</translation>
    </message>
    <message>
        <source>ПДУ ТРК</source>
        <translation>Fuel dispenser console</translation>
    </message>
    <message>
        <source>ПК</source>
        <translation>PC</translation>
    </message>
    <message>
        <source>Принтер Штрих-400</source>
        <translation>Printer Shtrih-400</translation>
    </message>
    <message>
        <source>Принтер CBM-1000</source>
        <translation>Printer CBM-1000</translation>
    </message>
    <message>
        <source>Принтер Star SP-298</source>
        <translation>Printer Star SP-298</translation>
    </message>
    <message>
        <source>Весы ВТ/ВР/Штрих</source>
        <translation>Scales VT/VR/Shtrih</translation>
    </message>
    <message>
        <source>Сканер ШК</source>
        <translation>Barcode scanner</translation>
    </message>
    <message>
        <source>Клавиатура ОТ-201</source>
        <translation>Keyboard OT-201</translation>
    </message>
    <message>
        <source>Весы CAS</source>
        <translation>Scales CAS</translation>
    </message>
    <message>
        <source>Весы ВЕ-15ТЕ</source>
        <translation>Scales VE-15TE</translation>
    </message>
    <message>
        <source>Весы ВНУ-2/15 1Т</source>
        <translation>Scales VNU-2/15 1T</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Полностью</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>Не полностью</source>
        <translation>Partial</translation>
    </message>
    <message>
        <source>Разрешена</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>Для торговли</source>
        <translation>Retail</translation>
    </message>
    <message>
        <source>Для сферы услуг</source>
        <translation>Services</translation>
    </message>
    <message>
        <source>Для отелей и ресторанов</source>
        <translation>Hotels and restaurants</translation>
    </message>
    <message>
        <source>Для нефтеторговли</source>
        <translation>Fuel retail</translation>
    </message>
    <message>
        <source>Валюта %1</source>
        <translation>Currency %1</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Множитель</source>
        <translation>Multiplier</translation>
    </message>
    <message>
        <source>Делитель</source>
        <translation>Divisor</translation>
    </message>
    <message>
        <source>Наименование</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Секция %1</source>
        <translation>Department %1</translation>
    </message>
    <message>
        <source>Налог</source>
        <translation>Tax</translation>
    </message>
    <message>
        <source>Не указан налог для секции %1</source>
        <translation>No tax is set for department %1</translation>
    </message>
    <message>
        <source>Запрещены</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>Разрешены на весь чек</source>
        <translation>On the whole receipt</translation>
    </message>
    <message>
        <source>Разрешены на позицию</source>
        <translation>On an item</translation>
    </message>
    <message>
        <source>Разрешены все</source>
        <translation>All allowed</translation>
    </message>
    <message>
        <source>Как часть клише</source>
        <translation>As part of the header</translation>
    </message>
    <message>
        <source>Кассир %1</source>
        <translation>Cashier %1</translation>
    </message>
    <message>
        <source>Пароль</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Способ расчета запрещён</source>
        <translation>Payment type disabled</translation>
    </message>
    <message>
        <source>Контроль отключать нельзя</source>
        <translation>Control cannot be turned off</translation>
    </message>
    <message>
        <source>Контроль отключать можно</source>
        <translation>Control can be turned off</translation>
    </message>
    <message>
        <source>1 - ПРЕДОПЛАТА 100%</source>
        <translation>1 - FULL PREPAYMENT</translation>
    </message>
    <message>
        <source>2 - ПРЕДОПЛАТА</source>
        <translation>2 - PREPAYMENT</translation>
    </message>
    <message>
        <source>3 - АВАНС</source>
        <translation>3 - ADVANCE</translation>
    </message>
    <message>
        <source>4 - ПОЛНЫЙ РАСЧЕТ</source>
        <translation>4 - FULL PAYMENT</translation>
    </message>
    <message>
        <source>5 - ЧАСТИЧНЫЙ РАСЧЕТ И КРЕДИТ</source>
        <translation>5 - PARTIAL PAYMENT AND CREDIT</translation>
    </message>
    <message>
        <source>6 - ПЕРЕДАЧА В КРЕДИТ</source>
        <translation>6 - TRANSFER ON CREDIT</translation>
    </message>
    <message>
        <source>7 - ОПЛАТА КРЕДИТА</source>
        <translation>7 - CREDIT PAYMENT</translation>
    </message>
    <message>
        <source>Не печатать</source>
        <translation>Do not print</translation>
    </message>
    <message>
        <source>Печатать код</source>
        <translation>Print the code</translation>
    </message>
    <message>
        <source>Печатать штрих-код</source>
        <translation>Print the barcode</translation>
    </message>
    <message>
        <source>Печатать код и штрих-код</source>
        <translation>Print the code and the barcode</translation>
    </message>
    <message>
        <source>Печатать всю сумму</source>
        <translation>Print the whole total</translation>
    </message>
    <message>
        <source>Печатать последнюю сумму</source>
        <translation>Print the last total</translation>
    </message>
    <message>
        <source>На ЧЛ</source>
        <translation>On receipt tape</translation>
    </message>
    <message>
        <source>На КЛ</source>
        <translation>On journal tape</translation>
    </message>
    <message>
        <source>На ЧЛ и КЛ</source>
        <translation>On receipt and journal tape</translation>
    </message>
    <message>
        <source>Наименование налога %1</source>
        <translation>Tax name %1</translation>
    </message>
    <message>
        <source>Ставка</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Тэг</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Не используется</source>
        <translation>Not used</translation>
    </message>
    <message>
        <source>Общая</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Упрощенная Доход</source>
        <translation>Simplified, income</translation>
    </message>
    <message>
        <source>Упрощенная Доход минус Расход</source>
        <translation>Simplified, income minus expenses</translation>
    </message>
    <message>
        <source>Единый налог на вмененный доход</source>
        <translation>Single tax on imputed income</translation>
    </message>
    <message>
        <source>Единый сельскохозяйственный налог</source>
        <translation>Single agricultural tax</translation>
    </message>
    <message>
        <source>Патентная система налогообложения</source>
        <translation>Patent tax system</translation>
    </message>
    <message>
        <source>На весь чек</source>
        <translation>On the whole receipt</translation>
    </message>
    <message>
        <source>После каждой позиции</source>
        <translation>After each item</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>У страницы настроек нет главной формы</source>
        <translation>The settings page has no main form</translation>
    </message>
    <message>
        <source>Страница настроек размещается вне главной формы</source>
        <translation>The settings page is placed outside the main form</translation>
    </message>
</context>
<context>
    <name>StringGrid</name>
    <message>
        <source>Ячейка таблицы (%1, %2) вне допустимого диапазона</source>
        <translation>The table cell (%1, %2) is out of range</translation>
    </message>
    <message>
        <source>Таблица допускает 0 или 1 фиксированную строку и столбец, а не %1</source>
        <translation>The table allows 0 or 1 fixed rows and columns, not %1</translation>
    </message>
    <message>
        <source>Столбец таблицы %1 вне допустимого диапазона</source>
        <translation>The table column %1 is out of range</translation>
    </message>
    <message>
        <source>Маска ввода «%1» таблицей не поддерживается</source>
        <translation>The grid does not support the input mask “%1”</translation>
    </message>
</context>
<context>
    <name>TaxesPage</name>
    <message>
        <source>Налоги</source>
        <translation>Taxes</translation>
    </message>
    <message>
        <source>СНО по умолчанию:</source>
        <translation>Default tax system:</translation>
    </message>
    <message>
        <source>Округлять сумму налога:</source>
        <translation>Round the tax amount:</translation>
    </message>
    <message>
        <source>Контролировать сумму налогов</source>
        <translation>Check the tax total</translation>
    </message>
    <message>
        <source>Пересчёт суммы налогов после скидки на итог</source>
        <translation>Recalculate taxes after a discount on the total</translation>
    </message>
</context>
<context>
    <name>TextConversions</name>
    <message>
        <source>&quot;%1&quot; не является числом</source>
        <translation>&quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>&quot;%1&quot; не является целым числом</source>
        <translation>&quot;%1&quot; is not an integer</translation>
    </message>
    <message>
        <source>Значение %1 вне допустимого диапазона</source>
        <translation>The value %1 is out of range</translation>
    </message>
    <message>
        <source>&quot;%1&quot; вне диапазона целых чисел (от %2 до %3)</source>
        <translation>&quot;%1&quot; is outside the range of integers (%2 to %3)</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
</context>
</TS>
