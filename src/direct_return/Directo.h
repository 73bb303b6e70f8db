#pragma once
// Registers the direct taxpayer's return and payment-voucher windows with the window factory; main() calls it.
void RegistrarVentanasDirecto();
