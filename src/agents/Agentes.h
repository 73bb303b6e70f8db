#pragma once
// Registers the general withholding, perception and payment-on-account windows with the window factory.
void RegistrarVentanasAgentes();
