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
    {"a value that is no number", "[Values]\r\n1=5\r\n2=two\r\n", 3, "two"},
    {"a caption key that is no integer", "[Values]\r\n1=5\r\n[Captions]\r\nc6=\"a\"\r\n", 4, "\"c6\""},
    {"a last picture without its closing empty entry", "[Values]\r\n1=5\r\n[Pictures]\r\n1=AB\r\n2=\r\n3=CD\r\n", 6,
        "не завершена пустой записью"},
};

// Files whose picture keys and records are the driver's texts, or whose
// purposes lie beyond those an export writes: no fault of the file. check
// reports no error, and an import passes every entry to the register.
struct DriversFile {
    const char *what;
    QByteArray bytes;
    int beyondExport;  // entries of purposes beyond those an export writes
};

inline const DriversFile DriversFiles[] = {
    {"a value key beyond the exported range", "[Values]\r\n1=1\r\n347=2\r\n400=3\r\n", 2},
    {"a negative value key", "[Values]\r\n1=1\r\n-1=2\r\n", 1},
    {"a caption key beyond the exported range", "[Values]\r\n1=1\r\n[Captions]\r\n303=\"a\"\r\n", 1},
    {"picture key 0 and a key that is no number", "[Values]\r\n1=1\r\n[Pictures]\r\n0=AB\r\np=\r\n", 0},
    {"picture records of any text",
        "[Values]\r\n1=1\r\n[Pictures]\r\n1=REC one\r\n2=ABC\r\n3=a=b; [c] \"d\" \x1b\r\n4=\r\n", 0},
};
