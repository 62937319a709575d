// One exchange file for each kind of fault a file can have by itself, with the
// line of its only fault: check must report exactly that error, and an import
// of it, from the dialog or the command line, must stop before its first write.
// Each file holds entries before its fault that an import would write.
#pragma once

#include <QByteArray>
#include <QString>

struct MalformedFile {
    const char *what;
    QByteArray bytes;
    int line;       // 0: the file as a whole
    QString named;  // a part of the message that names the fault
};

inline const MalformedFile MalformedFiles[] = {
    {"a line that is no entry", "[Values]\r\n1=5\r\nno entry\r\n", 3, "ни заголовком раздела"},
    {"a NUL byte", QByteArray("[Values]\r\n1=5\r\n2=\0\r\n", 20), 3, "нулевой байт"},
    {"a CR without LF", "[Values]\r\n1=5\r\n2=1\r3\r\n", 3, "одиночный CR"},
    {"a cut-off last line", "[Values]\r\n1=5\r\n2=1", 3, "файл обрывается"},
    {"a section header without ']'", "[Values]\r\n1=5\r\n[Captions\r\n", 3, "не закрыт"},
    {"no exchange section", "[Other]\r\nValues=1\r\n", 0, "не содержит данных обмена"},
    {"a value key that is no integer", "[Values]\r\n1=5\r\nx1=2\r\n", 3, "\"x1\" не является целым числом"},
    {"a value key beyond the exported range", "[Values]\r\n1=5\r\n347=2\r\n", 3, "347 вне пределов 0…346"},
    {"a negative value key", "[Values]\r\n1=5\r\n-1=2\r\n", 3, "-1 вне пределов 0…346"},
    {"a value that is no number", "[Values]\r\n1=5\r\n2=two\r\n", 3, "two"},
    {"a caption key that is no integer", "[Values]\r\n1=5\r\n[Captions]\r\nc6=\"a\"\r\n", 4, "\"c6\""},
    {"a caption key beyond the exported range", "[Values]\r\n1=5\r\n[Captions]\r\n303=\"a\"\r\n", 4,
        "303 вне пределов 0…302"},
    {"picture key 0", "[Values]\r\n1=5\r\n[Pictures]\r\n0=AB\r\n1=\r\n", 4, "ключ картинки"},
    {"a picture key that is no integer", "[Values]\r\n1=5\r\n[Pictures]\r\np=AB\r\n1=\r\n", 4, "ключ картинки"},
    {"an odd-length picture record",
        "[Values]\r\n0=42\r\n[Captions]\r\n0=\"changed\"\r\n[Pictures]\r\n1=00FF\r\n2=\r\n3=ABC\r\n4=\r\n", 8,
        "чётным числом шестнадцатеричных цифр"},
    {"a picture record of no hexadecimal digits", "[Values]\r\n1=5\r\n[Pictures]\r\n1=ZZ\r\n2=\r\n", 4,
        "чётным числом шестнадцатеричных цифр"},
    {"a last picture without its closing empty entry", "[Values]\r\n1=5\r\n[Pictures]\r\n1=AB\r\n2=\r\n3=CD\r\n", 6,
        "не завершена пустой записью"},
};
