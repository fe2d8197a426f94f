# Text styles of the views: 16384 is the Japanese gothic font, 16385 the mincho.

resource 'Txtr' 128 { size 12 font 16384 }
resource 'Txtr' 129 { size 12 font 16384 justification 1 }
resource 'Txtr' 130 { size 22 style bold font 16385 color 0xFFFF 0xFFFF 0xFFFF }
resource 'Txtr' 131 { size 13 font 16384 color 0xFFFF 0xF000 0xD800 }
resource 'Txtr' 132 { size 14 style bold font 16384 justification 1 color 0x5000 0x1000 0x1400 }
resource 'Txtr' 133 { size 11 font 16384 justification 1 color 0x6000 0x5800 0x5000 }
resource 'Txtr' 134 { size 30 style bold font 16385 color 0xFFFF 0xFFFF 0xFFFF }
resource 'Txtr' 135 { size 15 font 16384 color 0xFFFF 0xF000 0xC000 }
resource 'Txtr' 136 { size 11 font 16384 color 0xFFFF 0xE000 0xC000 }
resource 'Txtr' 137 { size 16 font 16384 justification 1 color 0x5000 0x4800 0x4000 }
resource 'Txtr' 138 { size 20 style bold font 16385 justification 1 color 0x9000 0x0600 0x1400 }
resource 'Txtr' 139 { size 12 font 16384 justification -1 color 0xFFFF 0xF000 0xD800 }
resource 'Txtr' 140 { size 13 font 16384 color 0x2000 0x1800 0x1400 }
