#pragma once
// Keeps the pages every print emits while it lives, instead of showing,
// printing or writing them (or as well, with `tambienEntregar`), so a test
// reads what was printed: the texts of each page, an element's position, or
// the page as an image for the barcode reader. The real receiver is back when
// it goes out of scope (and after every window test).
//
//   PaginasEmitidasPrueba emitidas;
//   ImprimirFormulario(BD(), f, this);
//   ASSERT_EQ(emitidas.Emisiones().size(), 1);
//   EXPECT_TRUE(emitidas.Pagina(0).textos().contains("P/ZRT"));
//   LectorBarras::Leer(emitidas.Imagen(0), ZXing::BarcodeFormat::PDF417);
#include <QImage>
#include <QList>
#include <QStringList>
#include <memory>

#include "platform/report/MotorInforme.h"
#include "platform/report/SalidaInforme.h"

class PaginasEmitidasPrueba {
public:
    struct Emision {
        OpcionesSalida opciones;          // opciones.destino: where the print went
        QList<PaginaInforme> paginas;     // the range applied, copies one after another
    };

    explicit PaginasEmitidasPrueba(bool tambienEntregar = false)
        : emisiones_(std::make_shared<QList<Emision>>()) {
        SalidaInforme::InstalarReceptor(std::make_unique<Receptor>(emisiones_, tambienEntregar));
    }
    ~PaginasEmitidasPrueba() { SalidaInforme::InstalarReceptor(nullptr); }
    PaginasEmitidasPrueba(const PaginasEmitidasPrueba&) = delete;
    PaginasEmitidasPrueba& operator=(const PaginasEmitidasPrueba&) = delete;

    const QList<Emision>& Emisiones() const { return *emisiones_; }
    // A page of the last emission (0-based); an empty page when there is none.
    PaginaInforme Pagina(int indice) const {
        if (emisiones_->isEmpty() || indice < 0 || indice >= emisiones_->last().paginas.size())
            return {};
        return emisiones_->last().paginas[indice];
    }
    // That page drawn as the printer draws it, at `pixelesPorMm` (8: about 200 dpi).
    QImage Imagen(int indice, double pixelesPorMm = 8) const {
        return MotorInforme::Imagen(Pagina(indice), pixelesPorMm);
    }

private:
    class Receptor : public ReceptorPaginas {
    public:
        Receptor(std::shared_ptr<QList<Emision>> emisiones, bool entregar)
            : emisiones_(std::move(emisiones)), entregar_(entregar) {}
        int Recibir(const QList<PaginaInforme>& paginas, const OpcionesSalida& o, ErrorInforme& error) override {
            emisiones_->append({o, paginas});
            return entregar_ ? SalidaInforme::Entregar(paginas, o, error) : 0;
        }

    private:
        std::shared_ptr<QList<Emision>> emisiones_;
        bool entregar_;
    };
    std::shared_ptr<QList<Emision>> emisiones_;
};
