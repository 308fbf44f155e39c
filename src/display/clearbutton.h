#pragma once

class QLineEdit;

// Gives the field Qt's clear button, named for assistive technology: Qt leaves
// the button without a name, and a screen reader announces a bare "button".
void enableClearButton(QLineEdit *field);
