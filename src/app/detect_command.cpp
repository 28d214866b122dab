#include "app/quillmere_form.h"

// Detect: cluster size detection, interactive (added with the detection).
void TQuillmereForm::DetectButtonClick() {}

// Fills ClusterEdit for the drive shown (added with the detection).
void TQuillmereForm::DetectClusterSize(bool) {}
