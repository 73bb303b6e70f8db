// The annex import without its window: names, line checks and their report
// lines, the staging and the store, on a database file of the test's own and
// annex files the tests write.
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "direct_return/ImportacionAnexos.h"
#include "platform/db/BaseDatos.h"

namespace {

constexpr const char* Contribuyente = "20123456786";   // a direct taxpayer
constexpr const char* Agente = "30712345671";
constexpr const char* OtroDirecto = "27234567891";    // registered with a lower-case 'd'
constexpr const char* CuitMalo = "20123456780";       // wrong check digit, yet registered

QString ConGuiones(const QString& cuit) { return cuit.left(2) + "-" + cuit.mid(2, 8) + "-" + cuit.right(1); }

// The name the return window proposes: "RetANEXO20-12345678-6032024.txt".
QString Nombre(const QString& tipo = "Ret", const QString& cuit = Contribuyente, const QString& mmaaaa = "032024") {
    return tipo + "ANEXO" + ConGuiones(cuit) + mmaaaa + ".txt";
}

QString Linea(const QString& contribuyente = Contribuyente, const QString& agente = Agente,
              const QString& centavos = "15025") {
    return contribuyente + agente + centavos.rightJustified(11, '0');
}

class ImportacionAnexo : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        bd.Abrir(CrearBasePrueba(ruta("base.mdb")), ClaveBDPrueba());
        for (const auto& [cuit, tipo] : {std::pair{Contribuyente, "D"}, std::pair{OtroDirecto, "d"},
                                         std::pair{Agente, "I"}, std::pair{CuitMalo, "D"}})
            bd.Ejecutar("INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (?, 'X', ?)",
                        {QString(cuit).toLongLong(), QString(tipo)});
    }
    void TearDown() override {
        bd.Cerrar();
        CarpetaPrueba::TearDown();
    }
    QString Archivo(const QString& nombre, const QStringList& lineas) {
        const QString r = ruta(nombre);
        QFile f(r);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        if (!lineas.isEmpty()) f.write((lineas.join("\r\n") + "\r\n").toLatin1());
        return r;
    }
    // The report lines of one file after its name and hyphens.
    QStringList LineasDe(ImportacionAnexos& imp, const QString& nombre, const QStringList& lineas) {
        imp.TomarLineas();
        imp.ImportarArchivo(Archivo(nombre, lineas));
        return imp.TomarLineas().mid(2);
    }
    void Anexo(const QString& cuit, int periodo, const char* tipo, int orden) {
        bd.Ejecutar("INSERT INTO [0719ReP] (nCuit, nCuitAgte, nPeriodo, nImporte, cTipReg, nOrden) VALUES (?, ?, ?, 1, ?, ?)",
                    {cuit.toLongLong(), QString(Agente).toLongLong(), periodo, QString(tipo), orden});
    }
    // "periodo tipo orden agente importe" of a taxpayer's rows, in order.
    QStringList Filas(const QString& cuit = Contribuyente) {
        QStringList r;
        const Registros f = bd.Consultar(
            "SELECT nPeriodo, cTipReg, nOrden, nCuitAgte, nImporte FROM [0719ReP] WHERE nCuit = ? "
            "ORDER BY nPeriodo, cTipReg, nOrden",
            {cuit.toLongLong()});
        for (const QVariantList& v : f.filas)
            r << QString("%1 %2 %3 %4 %5").arg(v[0].toString(), v[1].toString(), v[2].toString(), TextoCuit(v[3]))
                     .arg(v[4].toDouble(), 0, 'f', 2);
        return r;
    }
    BaseDatos bd;
};

TEST(NombreAnexo, TipoCuitYPeriodoDesdeElFinal) {
    struct Caso {
        const char* fila;
        QString nombre, tipo, cuit, periodo;
    };
    const Caso casos[] = {
        {"propuesto", "RetANEXO20-12345678-6032024.txt", "RET", "20123456786", "032024"},
        {"cualquierCaja", "pERcualquier cosa20_12345678_6122023.TXT", "PER", "20123456786", "122023"},
        {"otroTipo", "AnxANEXO20-12345678-6032024.txt", "", "20123456786", "032024"},
        {"justo23", "20-12345678-6032024.txt", "", "20123456786", "032024"},
        {"corto", "Ret2345678-6032024.txt", "RET", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        EXPECT_EQ(TipoDelNombre(c.nombre), c.tipo);
        EXPECT_EQ(CuitDelNombre(c.nombre), c.cuit);
        EXPECT_EQ(PeriodoDelNombre(c.nombre), c.periodo);
    }
}

// The report's date line is Spanish under any language of the machine.
TEST(FechaInforme, EnCastellanoConAmPm) {
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Caso {
        const char* fila;
        QDate fecha;
        QTime hora;
        QString esperado;
    };
    const Caso casos[] = {
        {"manana", QDate(2002, 3, 25), QTime(10, 0), "lunes, 25 de marzo de 2002. 10:00 a.m."},
        {"medianoche", QDate(2002, 3, 25), QTime(0, 7), "lunes, 25 de marzo de 2002. 12:07 a.m."},
        {"mediodia", QDate(2024, 4, 2), QTime(12, 30), "martes, 2 de abril de 2024. 12:30 p.m."},
        {"tarde", QDate(2024, 12, 1), QTime(23, 59), "domingo, 1 de diciembre de 2024. 11:59 p.m."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        EXPECT_EQ(FechaHoraInforme(c.fecha, c.hora), c.esperado);
    }
    QLocale::setDefault(antes);
}

// Each file's checks and each line's checks, in their order, as the report writes them.
TEST_F(ImportacionAnexo, ControlesDeArchivoYLinea) {
    struct Caso {
        const char* fila;
        QString nombre;
        QStringList lineas;
        QStringList esperado;
    };
    const QString largo7 = "Error(7). Longitud de línea inválida.";
    const Caso casos[] = {
        {"limpia", Nombre(), {Linea()}, {}},
        {"montoConSigno", Nombre("Per"), {Linea(Contribuyente, Agente, "-0000015000")}, {"Error(8) Monto inválido."}},
        {"montoConMas", Nombre(), {Linea(Contribuyente, Agente, "+0000010000")}, {"Error(8) Monto inválido."}},
        {"montoConBlancos", Nombre(), {Linea(Contribuyente, Agente, "      10000")}, {"Error(8) Monto inválido."}},
        {"montoConPunto", Nombre(), {Linea(Contribuyente, Agente, "00000100.00")}, {"Error(8) Monto inválido."}},
        {"montoConExponente", Nombre(), {Linea(Contribuyente, Agente, "000000001E4")}, {"Error(8) Monto inválido."}},
        {"agenteConSigno", Nombre(), {Linea(Contribuyente, "+3071234567")}, {"Línea [0001] Error(5). CUIT inválido."}},
        {"agenteConBlancos", Nombre(), {Linea(Contribuyente, " 3071234567")}, {"Línea [0001] Error(5). CUIT inválido."}},
        {"nombreDeOtroContribuyente", Nombre("Ret", OtroDirecto), {Linea(OtroDirecto)},
         {"Error(1) Nombre de archivo inválido."}},
        {"corta32", Nombre(), {Linea().left(32)}, {"Línea [0001] " + largo7}},
        {"larga34", Nombre(), {Linea(), Linea() + "0"}, {"Línea [0002] " + largo7}},
        {"lineaVaciaCuenta", Nombre(), {"", Linea()}, {"Línea [0001] " + largo7}},
        {"otroContribuyente", Nombre(), {Linea(OtroDirecto)},
         {"Línea [0001] Error(2). CUIT del contribuyente diferente al del rótulo del archivo."}},
        {"noEsDirecto", Nombre(), {Linea(Agente, OtroDirecto)},
         {"Línea [0001] Error(2). CUIT del contribuyente diferente al del rótulo del archivo.",
          "Línea [0001] Error(3). El Contribuyente no está dado de alta."}},
        {"noRegistrado", Nombre("Ret", "20111111112"), {Linea("20111111112")},
         {"Error(1) Nombre de archivo inválido.", "Línea [0001] Error(3). El Contribuyente no está dado de alta."}},
        {"agenteInvalido", Nombre(), {Linea(Contribuyente, CuitMalo)}, {"Línea [0001] Error(5). CUIT inválido."}},
        {"agenteEsElContribuyente", Nombre(), {Linea(Contribuyente, Contribuyente)},
         {"Línea [0001] Error(4). Contribuyente no se puede autopercibir o autoretener."}},
        {"autoretencionConCuitMalo", Nombre("Ret", CuitMalo), {Linea(CuitMalo, CuitMalo)},
         {"Error(1) Nombre de archivo inválido.", "Línea [0001] Error(5). CUIT inválido.",
          "Línea [0001] Error(4). Contribuyente no se puede autopercibir o autoretener."}},
        {"montoSinLinea", Nombre(), {Linea(), Linea(Contribuyente, Agente, "12A45")}, {"Error(8) Monto inválido."}},
        {"otroPeriodoSeLeeIgual", Nombre("Ret", Contribuyente, "042024"), {Linea().left(32)},
         {"Error(6) Período invalido.", "Línea [0001] " + largo7}},
        {"otroAnoSeLeeIgual", Nombre("Ret", Contribuyente, "032023"), {Linea()}, {"Error(6) Período invalido."}},
        {"tipoDesconocidoSeLeeIgual", Nombre("Anx"), {Linea(Contribuyente, Contribuyente)},
         {"Error(1) Nombre de archivo inválido.",
          "Línea [0001] Error(4). Contribuyente no se puede autopercibir o autoretener."}},
        {"nombreCorto", "Ret0324.txt", {Linea()},
         {"Error(1) Nombre de archivo inválido.", "Error(6) Período invalido.",
          "El nombre del archivo no tiene el CUIT y el período del contribuyente: no se leyeron sus líneas."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        ImportacionAnexos imp(bd, Contribuyente, "3", "2024");
        EXPECT_EQ(LineasDe(imp, c.nombre, c.lineas), c.esperado);
        // Every report line counts one error, except the note on a short name.
        EXPECT_EQ(imp.Errores(), c.esperado.filter(QRegularExpression("^(Error|Línea)")).size());
    }
}

// A control character inside a line (a NUL, a TAB, a Ctrl+Z, a DEL) refuses
// the line with its own error, whatever field holds it; one Ctrl+Z at the very
// end of the file is no part of it.
TEST_F(ImportacionAnexo, CaracteresDeControlYCtrlZFinal) {
    struct Caso {
        const char* fila;
        QByteArray contenido;
        QStringList esperado;
        int filas;
    };
    const QByteArray linea = Linea().toLatin1();
    const auto con = [&](int posicion, char control) {
        QByteArray l = linea;
        l[posicion] = control;
        return l;
    };
    const QString control = QStringLiteral("Línea [0001] Error(9). Carácter de control en la línea.");
    const Caso casos[] = {
        {"TAB en la primera columna", con(0, '\t') + "\r\n", {control}, 0},
        {"NUL en la primera columna", con(0, '\0') + "\r\n", {control}, 0},
        {"NUL en el CUIT del contribuyente", con(4, '\0') + "\r\n", {control}, 0},
        {"TAB en el CUIT del agente", con(15, '\t') + "\r\n", {control}, 0},
        {"Ctrl+Z en el monto", con(30, '\x1A') + "\r\n", {control}, 0},
        {"DEL al final de la línea", con(32, '\x7F') + "\r\n", {control}, 0},
        {"Ctrl+Z tras el último fin de línea", linea + "\r\n\x1A", {}, 1},
        {"Ctrl+Z pegado a la última línea", linea + "\x1A", {}, 1},
        {"dos Ctrl+Z: el primero es una línea", linea + "\r\n\x1A\x1A", {"Línea [0002] Error(7). Longitud de línea inválida."}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        ImportacionAnexos imp(bd, Contribuyente, "3", "2024");
        const QString r = ruta(Nombre());
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenido);
        f.close();
        imp.TomarLineas();
        imp.ImportarArchivo(r);
        EXPECT_EQ(imp.TomarLineas().mid(2), c.esperado);
        EXPECT_EQ(imp.Errores(), c.esperado.size());
        // Staged until the first error; a run with an error stores nothing.
        EXPECT_EQ(imp.Filas().size(), c.filas);
    }
}

// Two withholding files of one taxpayer and period: one numbering after the
// stored rows of that kind; the taxpayer's other periods go, of both kinds.
TEST_F(ImportacionAnexo, DosArchivosSeNumeranJuntosYQuedaUnSoloPeriodo) {
    for (int orden : {1, 2, 3}) Anexo(Contribuyente, 202403, "R", orden);
    Anexo(Contribuyente, 202403, "P", 9);
    Anexo(Contribuyente, 202402, "R", 1);
    Anexo(Contribuyente, 202401, "P", 1);
    Anexo(OtroDirecto, 202402, "R", 1);
    ImportacionAnexos imp(bd, Contribuyente, "03", "2024");
    imp.Encabezado(QDate(2024, 4, 2), QTime(15, 5));
    const QString a = Nombre("Ret", Contribuyente, "032024"), b = Nombre("RET", Contribuyente, "032024").replace(".txt", ".dat");
    EXPECT_FALSE(imp.ImportarArchivo(Archivo(a, {Linea(), Linea(Contribuyente, OtroDirecto, "00000000100")})));
    EXPECT_FALSE(imp.ImportarArchivo(Archivo(b, {Linea(Contribuyente, "20111111112", "99")})));
    EXPECT_EQ(imp.Guardar(), 3);
    imp.Cierre();
    EXPECT_EQ(Filas(), (QStringList{"202403 P 9 30712345671 1.00", "202403 R 1 30712345671 1.00",
                                    "202403 R 2 30712345671 1.00", "202403 R 3 30712345671 1.00",
                                    "202403 R 4 30712345671 150.25", "202403 R 5 27234567891 1.00",
                                    "202403 R 6 20111111112 0.99"}));
    EXPECT_EQ(Filas(OtroDirecto), QStringList{"202402 R 1 30712345671 1.00"}) << "another taxpayer's rows stay";

    const QStringList log = imp.TomarLineas();
    EXPECT_EQ(log, (QStringList{"Importación de Anexos", QString(21, '-'), "", QString(70, '='),
                                "martes, 2 de abril de 2024. 03:05 p.m.",
                                QString(70, '='), "", a, QString(a.size(), '-'), b, QString(b.size(), '-'), "",
                                "0 Errores encontrados.", "3 Registros importados."}));
}

// Files of both kinds together: each kind numbered on from its own stored rows,
// whichever file came last.
TEST_F(ImportacionAnexo, MezclaDeTiposSeNumeraPorTipo) {
    Anexo(Contribuyente, 202403, "R", 1);
    Anexo(Contribuyente, 202403, "R", 2);
    Anexo(Contribuyente, 202403, "P", 7);
    ImportacionAnexos imp(bd, Contribuyente, "03", "2024");
    imp.ImportarArchivo(Archivo(Nombre("Ret"), {Linea()}));
    imp.ImportarArchivo(Archivo(Nombre("Per"), {Linea(Contribuyente, OtroDirecto)}));
    ASSERT_EQ(imp.Errores(), 0);
    imp.Guardar();
    EXPECT_EQ(Filas(), (QStringList{"202403 P 7 30712345671 1.00", "202403 P 8 27234567891 150.25",
                                    "202403 R 1 30712345671 1.00", "202403 R 2 30712345671 1.00",
                                    "202403 R 3 30712345671 150.25"}));
}

// A clean empty file still keeps only the declared period; the same file
// twice stands twice, numbered on.
TEST_F(ImportacionAnexo, VacioBorraOtrosPeriodosYRepetidoSeAgregaDeNuevo) {
    Anexo(Contribuyente, 202402, "R", 1);
    {
        ImportacionAnexos imp(bd, Contribuyente, "03", "2024");
        imp.ImportarArchivo(Archivo(Nombre(), {}));
        EXPECT_EQ(imp.Guardar(), 0);
        imp.Cierre();
        EXPECT_EQ(imp.TomarLineas().mid(2), (QStringList{"", "0 Errores encontrados.", "0 Registros importados."}));
    }
    EXPECT_TRUE(Filas().isEmpty());
    for (int vez = 0; vez < 2; ++vez) {
        ImportacionAnexos imp(bd, Contribuyente, "03", "2024");
        imp.ImportarArchivo(Archivo(Nombre(), {Linea()}));
        imp.Guardar();
    }
    EXPECT_EQ(Filas(), (QStringList{"202403 R 1 30712345671 150.25", "202403 R 2 30712345671 150.25"}));
}

// The first error stops the staging for the rest of the run, in later files too.
TEST_F(ImportacionAnexo, ElPrimerErrorDetieneLaCarga) {
    ImportacionAnexos imp(bd, Contribuyente, "03", "2024");
    imp.ImportarArchivo(Archivo(Nombre(), {Linea(), Linea().left(5), Linea()}));
    imp.ImportarArchivo(Archivo(Nombre("Per"), {Linea()}));
    EXPECT_EQ(imp.Errores(), 1);
    EXPECT_EQ(imp.Filas().size(), 1);
}

// A store that fails half-way leaves the other periods and the table as they were.
TEST_F(ImportacionAnexo, UnFalloAlGuardarNoBorraNada) {
    Anexo(Contribuyente, 202402, "R", 1);
    bd.Ejecutar("CREATE TRIGGER falla BEFORE INSERT ON [0719ReP] BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    ImportacionAnexos imp(bd, Contribuyente, "03", "2024");
    imp.ImportarArchivo(Archivo(Nombre(), {Linea()}));
    EXPECT_THROW(imp.Guardar(), ExcepcionBD);
    EXPECT_EQ(Filas(), QStringList{"202402 R 1 30712345671 1.00"});
    imp.Cierre();
    EXPECT_FALSE(imp.TomarLineas().join("\n").contains("Registros importados"));
}

// A taxpayer CUIT that is no number stops that file, reported once; the next file is read.
TEST_F(ImportacionAnexo, CuitNoNumericoCortaElArchivo) {
    ImportacionAnexos imp(bd, Contribuyente, "03", "2024");
    imp.TomarLineas();
    const std::optional<FalloArchivoAnexo> f =
        imp.ImportarArchivo(Archivo(Nombre(), {Linea("2012345678X"), Linea().left(3)}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->numero, 13);
    EXPECT_TRUE(f->Texto().startsWith("Error: 13\r"));
    const QStringList log = imp.TomarLineas().mid(2);
    ASSERT_EQ(log.size(), 2) << log.join("\n").toStdString();
    EXPECT_EQ(log[0], "Línea [0001] Error(2). CUIT del contribuyente diferente al del rótulo del archivo.");
    EXPECT_TRUE(log[1].startsWith("Línea [0001] ")) << "the failure says where the reading stopped";
    EXPECT_EQ(imp.Errores(), 1) << "the line had already counted its error";
    EXPECT_FALSE(imp.ImportarArchivo(Archivo(Nombre("Per"), {Linea()})));
}

// The line counter's limit: the file stops at it and nothing of the run is stored.
TEST_F(ImportacionAnexo, MasLineasQueElContadorEsUnErrorDelArchivo) {
    const QStringList lineas(32768, Linea());
    ImportacionAnexos imp(bd, Contribuyente, "03", "2024");
    imp.TomarLineas();
    const std::optional<FalloArchivoAnexo> f = imp.ImportarArchivo(Archivo(Nombre(), lineas));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->numero, 6);
    EXPECT_EQ(imp.Errores(), 1) << "a file read in part is no clean run";
    EXPECT_TRUE(imp.TomarLineas().last().startsWith("Línea [32768] "));
}

}  // namespace

namespace {

// Valid CUITs of agents, one per index.
QString AgenteValido(int i) {
    for (qint64 n = 20100000000LL / 10 + 7 * i;; ++n) {
        const QString base = QString::number(n);
        const int pesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
        int suma = 0;
        for (int k = 0; k < 10; ++k) suma += base[k].digitValue() * pesos[k];
        const int dv = 11 - suma % 11;
        if (dv != 10) return base + QString::number(dv == 11 ? 0 : dv);
    }
}

// The annex prints on one form with one symbol: a file that would take the
// annex past what that symbol holds stores nothing (the rows already there
// stay, other periods too) and its report says why, with both counts, and
// counts it as the run's error: never under "0 Errores encontrados.".
TEST_F(ImportacionAnexo, UnAnexoQueSuSimboloNoAdmiteNoSeImporta) {
    Anexo(Contribuyente, 202403, "R", 1);
    Anexo(Contribuyente, 202402, "P", 1);
    QStringList lineas;
    for (int i = 0; i < 150; ++i) lineas << Linea(Contribuyente, AgenteValido(i), "123456789");
    ImportacionAnexos imp(bd, Contribuyente, "03", "2024");
    EXPECT_FALSE(imp.ImportarArchivo(Archivo(Nombre(), lineas)));
    ASSERT_EQ(imp.Errores(), 0);
    imp.TomarLineas();
    EXPECT_EQ(imp.Guardar(), 0);
    imp.Cierre();
    const QStringList log = imp.TomarLineas();
    ASSERT_EQ(log.size(), 3) << log.join('\n').toStdString();
    EXPECT_EQ(log.mid(1), (QStringList{"", "1 Errores encontrados."}));
    const QRegularExpression texto(QStringLiteral(
        "^El anexo de Retenciones tendría 151 agentes y su código PDF417 admite hasta (\\d+): no se importó ningún registro\\.$"));
    const QRegularExpressionMatch m = texto.match(log[0]);
    ASSERT_TRUE(m.hasMatch()) << log[0].toStdString();
    EXPECT_GT(m.captured(1).toInt(), 100);
    EXPECT_LT(m.captured(1).toInt(), 151);
    EXPECT_EQ(imp.Errores(), 1);
    EXPECT_EQ(Filas(), (QStringList{"202402 P 1 30712345671 1.00", "202403 R 1 30712345671 1.00"}));
    EXPECT_FALSE(bd.EnTransaccion());
}

}  // namespace
