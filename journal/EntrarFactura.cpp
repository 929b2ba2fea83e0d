#include "journal/EntrarFactura.h"

#include "shell/Missatges.h"

namespace {

ObridorFactures& obridor() {
  static ObridorFactures o;
  return o;
}

}  // namespace

TipusTercer tipusTercer(const QString& subcompte) {
  static const QString kClients = QStringLiteral("430 432 433 434 435 440 445");
  static const QString kProveidors = QStringLiteral("400 402 403 410");
  const QString prefix = subcompte.left(3);
  if (kClients.contains(prefix)) return TipusTercer::Client;
  if (kProveidors.contains(prefix)) return TipusTercer::Proveidor;
  return TipusTercer::Cap;
}

void registrarFactures(ObridorFactures o) { obridor() = std::move(o); }

ObridorFactures obridorFactures() { return obridor(); }

bool hiHaFactures() { return static_cast<bool>(obridor()); }

bool obrirFactures(QWidget* assentaments, const PeticioFactura& peticio) {
  if (!obridor()) return false;
  obridor()(assentaments, peticio);
  return true;
}

bool EntrarFactura(FinestraFactura& f) {
  const QString subc = f.subcompteLinia1();
  const TipusTercer tercer = tipusTercer(subc);
  if (tercer == TipusTercer::Cap) {
    Missatge(QMessageBox::Information, QStringLiteral("Tessimor"), kNomesClientsProveidors,
             QMessageBox::Ok, f.finestra());
    return false;
  }
  f.ferLinia1Actual();
  const bool client = tercer == TipusTercer::Client;
  f.setEsClient(client);
  PeticioFactura p;
  p.Subc = subc;
  p.Cli = client;
  p.Data = f.dataAssentament();
  p.Factura = f.facturaLinia1();
  p.Neg = f.especial();
  obrirFactures(f.finestra(), p);
  f.calcularSumes();
  f.tornarAGraella();
  return true;
}
