#include "data/TextTable.h"

namespace stillframe {
namespace {

static_assert(static_cast<int>(Text::Cancel) + 1 == kTextCount,
              "every column of the table has a name");

constexpr TextTableView kTexts = {{
    // 0: English
    {{
        "PLAY",                        // 0
        "ARE YOU SURE",                // 1
        "SOUNDS ON/OFF",               // 2
        "LANGUAGE",                    // 3
        "RESET GAME",                  // 4
        "RATE US",                     // 5
        "UPDATE",                      // 6
        "GUESS",                       // 7
        "MOVIES",                      // 8
        "TO UNLOCK",                   // 9
        "SHOW\nONE LETTER",            // 10
        "SOLVE\nALL LETTERS",          // 11
        "HINTS",                       // 12
        "NOT ENOUGH\nHINTS",           // 13
        "NEXT",                        // 14
        "YOU WANT TO QUIT",            // 15
        "CONGRATULATIONS",             // 16
        "LEVEL COMPLETED",             // 17
        "YOU WON THE GAME!",           // 18
        "NEW VERSION\nIS AVAILABLE",   // 19
        "BUY 100 HINTS",               // 20
        "BUY 250 HINTS",               // 21
        "BUY 500 HINTS",               // 22
        "WATCH VIDEO\nTO GET 1 HINT",  // 23
        "YOUR\nHINTS",                 // 24
        "PRIVACY POLICY",              // 25
        "ACCEPT",                      // 26
        // 27
        "WE CARE ABOUT YOUR PRIVACY.\n"
        "OUR ADVERTISERS STORE YOUR DATA TO SHOW ADS RELATED TO YOUR INTERESTS. FOR "
        "DETAILS, SEE OUR PRIVACY POLICY.",
        "DO YOU LIKE THIS GAME?",  // 28
        "WE VALUE YOUR FEEDBACK",  // 29
        "ADVERTISING",             // 30
        "CREDITS",                 // 31
        // 32: a no-break space keeps each licence's version on the line of its name.
        "Pictures drawn with Noto Color Emoji by Google, under the SIL Open Font "
        "License\u00a01.1; emoji artwork under the Apache License\u00a02.0. The licence texts "
        "ship with the game.",
        "REDUCE MOTION",              // 33
        "HIGH CONTRAST",              // 34
        "NOT NOW",                    // 35
        "VIDEOS NEED\nYOUR CONSENT",  // 36
        "REMOVE ADS",                 // 37
        "RESTORE PURCHASES",          // 38
        "BUY",                        // 39
        "CANCEL",                     // 40
    }},
    // 1: Russian
    {{
        "ИГРАТЬ",                         // 0
        "ВЫ УВЕРЕНЫ",                     // 1
        "ЗВУКИ ВКЛ/ВЫКЛ",                 // 2
        "ЯЗЫК",                           // 3
        "СБРОС ИГРЫ",                     // 4
        "ОЦЕНИТЬ",                        // 5
        "ОБНОВИТЬ",                       // 6
        "УГАДАЙТЕ",                       // 7
        "ФИЛЬМОВ",                        // 8
        "ЧТОБЫ РАЗБЛОКИРОВАТЬ",           // 9
        "ПОКАЗАТЬ\nОДНУ БУКВУ",           // 10
        "ПОКАЗАТЬ\nВСЕ БУКВЫ",            // 11
        "ПОДСКАЗКИ",                      // 12
        "НЕ ХВАТАЕТ\nПОДСКАЗОК",          // 13
        "ДАЛЕЕ",                          // 14
        "ЧТО ХОТИТЕ ВЫЙТИ",               // 15
        "ПОЗДРАВЛЯЕМ",                    // 16
        "УРОВЕНЬ ПРОЙДЕН",                // 17
        "ВЫ ВЫИГРАЛИ ИГРУ!",              // 18
        "ДОСТУПНА\nНОВАЯ ВЕРСИЯ",         // 19
        "КУПИТЬ 100 ПОДСКАЗОК",           // 20
        "КУПИТЬ 250 ПОДСКАЗОК",           // 21
        "КУПИТЬ 500 ПОДСКАЗОК",           // 22
        "СМОТРЕТЬ ВИДЕО\n+ 1 ПОДСКАЗКА",  // 23
        "ВАШИ\nПОДСКАЗКИ",                // 24
        "ПОЛИТИКА\nКОНФИДЕНЦИАЛЬНОСТИ",   // 25
        "ПРИНЯТЬ",                        // 26
        // 27
        "МЫ ЗАБОТИМСЯ О ВАШЕЙ КОНФИДЕНЦИАЛЬНОСТИ.\n"
        "НАШИ РЕКЛАМОДАТЕЛИ ИСПОЛЬЗУЮТ ДАННЫЕ, ЧТОБЫ ПОКАЗЫВАТЬ РЕКЛАМУ, ИНТЕРЕСНУЮ ВАМ. "
        "ПОДРОБНОСТИ В НАШЕЙ ПОЛИТИКЕ КОНФИДЕНЦИАЛЬНОСТИ.",
        "ВАМ НРАВИТСЯ ИГРА?",   // 28
        "НАМ ВАЖЕН ВАШ ОТЗЫВ",  // 29
        "РЕКЛАМА",              // 30
        "АВТОРЫ",               // 31
        // 32
        "Картинки нарисованы шрифтом Noto Color Emoji от Google (лицензия SIL Open Font "
        "License\u00a01.1); изображения эмодзи распространяются по лицензии Apache "
        "License\u00a02.0. Тексты лицензий входят в состав игры.",
        "УМЕНЬШИТЬ ДВИЖЕНИЕ",              // 33
        "ВЫСОКИЙ КОНТРАСТ",                // 34
        "НЕ СЕЙЧАС",                       // 35
        "ДЛЯ ВИДЕО НУЖНО\nВАШЕ СОГЛАСИЕ",  // 36
        "УБРАТЬ РЕКЛАМУ",                  // 37
        "ВОССТАНОВИТЬ ПОКУПКИ",            // 38
        "КУПИТЬ",                          // 39
        "ОТМЕНА",                          // 40
    }},
    // 2: German
    {{
        "SPIELEN",                                  // 0
        "BIST DU DIR SICHER",                       // 1
        "TÖNE EIN/AUS",                             // 2
        "SPRACHE",                                  // 3
        "SPIEL ZURÜCKSETZEN",                       // 4
        "BEWERTE UNS",                              // 5
        "AKTUALISIEREN",                            // 6
        "ERRATE",                                   // 7
        "FILME",                                    // 8
        "ZUM FREISCHALTEN",                         // 9
        "ZEIGE EINEN\nBUCHSTABEN",                  // 10
        "ZEIGE ALLE\nBUCHSTABEN",                   // 11
        "TIPPS",                                    // 12
        "NICHT GENUG\nTIPPS",                       // 13
        "WEITER",                                   // 14
        "DASS DU AUFHÖREN WILLST",                  // 15
        "GLÜCKWUNSCH",                              // 16
        "LEVEL ABGESCHLOSSEN",                      // 17
        "DU HAST DAS SPIEL GEWONNEN!",              // 18
        "NEUE VERSION\nIST VERFÜGBAR",              // 19
        "100 TIPPS KAUFEN",                         // 20
        "250 TIPPS KAUFEN",                         // 21
        "500 TIPPS KAUFEN",                         // 22
        "VIDEO ANSCHAUEN, UM\n1 TIPP ZU ERHALTEN",  // 23
        "DEINE\nTIPPS",                             // 24
        "DATENSCHUTZ-\nERKLÄRUNG",                  // 25
        "AKZEPTIEREN",                              // 26
        // 27
        "DEINE PRIVATSPHÄRE IST UNS WICHTIG.\n"
        "UNSERE WERBEPARTNER SPEICHERN DEINE DATEN, UM DIR WERBUNG ZU ZEIGEN, DIE ZU DEINEN "
        "INTERESSEN PASST. DETAILS IN UNSERER DATENSCHUTZERKLÄRUNG.",
        "MAGST DU DIESES SPIEL?",            // 28
        "WIR FREUEN UNS AUF DEIN FEEDBACK",  // 29
        "WERBUNG",                           // 30
        "CREDITS",                           // 31
        // 32
        "Die Bilder wurden mit Noto Color Emoji von Google gezeichnet (SIL Open Font "
        "License\u00a01.1); die Emoji-Grafiken stehen unter der Apache License\u00a02.0. Die "
        "Lizenztexte liegen dem Spiel bei.",
        "BEWEGUNG REDUZIEREN",                // 33
        "HOHER KONTRAST",                     // 34
        "NICHT JETZT",                        // 35
        "VIDEOS BRAUCHEN\nDEINE ZUSTIMMUNG",  // 36
        "WERBUNG ENTFERNEN",                  // 37
        "KÄUFE WIEDERHERSTELLEN",             // 38
        "KAUFEN",                             // 39
        "ABBRECHEN",                          // 40
    }},
    // 3: French
    {{
        "JOUER",                                      // 0
        "ÊTES-VOUS SÛR",                              // 1
        "SONS",                                       // 2
        "LANGUE",                                     // 3
        "RÉINITIALISER LE JEU",                       // 4
        "NOTEZ-NOUS",                                 // 5
        "METTRE À JOUR",                              // 6
        "DEVINEZ",                                    // 7
        "FILMS",                                      // 8
        "POUR DÉBLOQUER",                             // 9
        "AFFICHER\nUNE LETTRE",                       // 10
        "RÉSOUDRE TOUTES\nLES LETTRES",               // 11
        "INDICES",                                    // 12
        "PAS ASSEZ\nD'INDICES",                       // 13
        "SUIVANT",                                    // 14
        "DE VOULOIR QUITTER",                         // 15
        "FÉLICITATIONS",                              // 16
        "NIVEAU TERMINÉ",                             // 17
        "VOUS AVEZ GAGNÉ LE JEU\u00a0!",              // 18
        "NOUVELLE VERSION\nDISPONIBLE",               // 19
        "ACHETER 100 INDICES",                        // 20
        "ACHETER 250 INDICES",                        // 21
        "ACHETER 500 INDICES",                        // 22
        "REGARDEZ UNE VIDÉO\nPOUR OBTENIR 1 INDICE",  // 23
        "VOS\nINDICES",                               // 24
        "POLITIQUE DE\nCONFIDENTIALITÉ",              // 25
        "ACCEPTER",                                   // 26
        // 27
        "NOUS NOUS SOUCIONS DE VOTRE VIE PRIVÉE.\n"
        "NOS ANNONCEURS UTILISENT LES DONNÉES POUR VOUS MONTRER DES PUBLICITÉS QUI VOUS "
        "INTÉRESSENT. DÉTAILS DANS NOTRE POLITIQUE DE CONFIDENTIALITÉ.",
        "AIMEZ-VOUS CE JEU\u00a0?",          // 28
        "NOUS APPRÉCIONS VOS COMMENTAIRES",  // 29
        "PUBLICITÉ",                         // 30
        "CRÉDITS",                           // 31
        // 32
        "Images dessinées avec Noto Color Emoji de Google, sous la licence SIL Open Font "
        "License\u00a01.1\u00a0; illustrations des émojis sous la licence Apache "
        "License\u00a02.0. Les textes des licences sont fournis avec le jeu.",
        "RÉDUIRE LES ANIMATIONS",              // 33
        "CONTRASTE ÉLEVÉ",                     // 34
        "PLUS TARD",                           // 35
        "LES VIDÉOS DEMANDENT\nVOTRE ACCORD",  // 36
        "SUPPRIMER LES PUBS",                  // 37
        "RESTAURER LES ACHATS",                // 38
        "ACHETER",                             // 39
        "ANNULER",                             // 40
    }},
    // 4: Italian
    {{
        "GIOCA",                                         // 0
        "SEI SICURO",                                    // 1
        "SUONI ON/OFF",                                  // 2
        "LINGUA",                                        // 3
        "RIPRISTINA GIOCO",                              // 4
        "VALUTACI",                                      // 5
        "AGGIORNA",                                      // 6
        "INDOVINA",                                      // 7
        "FILM",                                          // 8
        "PER SBLOCCARE",                                 // 9
        "MOSTRA\nUNA LETTERA",                           // 10
        "MOSTRA TUTTE\nLE LETTERE",                      // 11
        "SUGGERIMENTI",                                  // 12
        "SUGGERIMENTI\nINSUFFICIENTI",                   // 13
        "AVANTI",                                        // 14
        "DI VOLER USCIRE",                               // 15
        "CONGRATULAZIONI",                               // 16
        "LIVELLO COMPLETATO",                            // 17
        "HAI VINTO IL GIOCO!",                           // 18
        "È DISPONIBILE LA\nNUOVA VERSIONE",              // 19
        "ACQUISTA\n100 SUGGERIMENTI",                    // 20
        "ACQUISTA\n250 SUGGERIMENTI",                    // 21
        "ACQUISTA\n500 SUGGERIMENTI",                    // 22
        "GUARDA IL VIDEO PER\nOTTENERE 1 SUGGERIMENTO",  // 23
        "I TUOI\nSUGGERIMENTI",                          // 24
        "NORME SULLA\nPRIVACY",                          // 25
        "ACCETTA",                                       // 26
        // 27
        "CI IMPORTA DELLA TUA PRIVACY.\n"
        "I NOSTRI INSERZIONISTI UTILIZZANO I TUOI DATI PER MOSTRARTI PUBBLICITÀ DI TUO INTERESSE. "
        "DETTAGLI NELLA NOSTRA POLITICA SULLA PRIVACY.",
        "TI PIACE QUESTO GIOCO?",       // 28
        "IL TUO PARERE CI È PREZIOSO",  // 29
        "PUBBLICITÀ",                   // 30
        "CREDITI",                      // 31
        // 32
        "Immagini disegnate con Noto Color Emoji di Google, con licenza SIL Open Font "
        "License\u00a01.1; la grafica delle emoji è distribuita con licenza Apache "
        "License\u00a02.0. I testi delle licenze sono inclusi nel gioco.",
        "RIDUCI MOVIMENTO",                     // 33
        "CONTRASTO ELEVATO",                    // 34
        "NON ORA",                              // 35
        "I VIDEO RICHIEDONO\nIL TUO CONSENSO",  // 36
        "RIMUOVI LA PUBBLICITÀ",                // 37
        "RIPRISTINA GLI ACQUISTI",              // 38
        "ACQUISTA",                             // 39
        "ANNULLA",                              // 40
    }},
    // 5: Spanish
    {{
        "JUGAR",                               // 0
        "¿ESTÁS SEGURO",                       // 1
        "SONIDOS",                             // 2
        "IDIOMA",                              // 3
        "REINICIAR EL JUEGO",                  // 4
        "CALIFÍCANOS",                         // 5
        "ACTUALIZAR",                          // 6
        "ADIVINA",                             // 7
        "PELÍCULAS",                           // 8
        "PARA DESBLOQUEAR",                    // 9
        "MOSTRAR\nUNA LETRA",                  // 10
        "MOSTRAR TODAS\nLAS LETRAS",           // 11
        "PISTAS",                              // 12
        "NO HAY SUFICIENTES\nPISTAS",          // 13
        "SIGUIENTE",                           // 14
        "DE QUE QUIERES SALIR",                // 15
        "FELICIDADES",                         // 16
        "NIVEL COMPLETADO",                    // 17
        "¡HAS GANADO EL JUEGO!",               // 18
        "NUEVA VERSIÓN\nDISPONIBLE",           // 19
        "COMPRAR 100 PISTAS",                  // 20
        "COMPRAR 250 PISTAS",                  // 21
        "COMPRAR 500 PISTAS",                  // 22
        "VER UN VIDEO PARA\nOBTENER 1 PISTA",  // 23
        "TUS\nPISTAS",                         // 24
        "POLÍTICA\nDE PRIVACIDAD",             // 25
        "ACEPTAR",                             // 26
        // 27
        "NOS PREOCUPAMOS POR TU PRIVACIDAD.\n"
        "NUESTROS ANUNCIANTES UTILIZAN TUS DATOS PARA MOSTRARTE ANUNCIOS QUE TE INTERESEN. "
        "DETALLES EN NUESTRA POLÍTICA DE PRIVACIDAD.",
        "¿TE GUSTA ESTE JUEGO?",    // 28
        "VALORAMOS TU COMENTARIO",  // 29
        "PUBLICIDAD",               // 30
        "CRÉDITOS",                 // 31
        // 32
        "Imágenes dibujadas con Noto Color Emoji de Google, bajo la licencia SIL Open Font "
        "License\u00a01.1; los gráficos de los emojis, bajo la licencia Apache "
        "License\u00a02.0. Los textos de las licencias se incluyen con el juego.",
        "REDUCIR MOVIMIENTO",                       // 33
        "ALTO CONTRASTE",                           // 34
        "AHORA NO",                                 // 35
        "LOS VIDEOS NECESITAN\nTU CONSENTIMIENTO",  // 36
        "QUITAR ANUNCIOS",                          // 37
        "RESTAURAR COMPRAS",                        // 38
        "COMPRAR",                                  // 39
        "CANCELAR",                                 // 40
    }},
    // 6: Portuguese
    {{
        "JOGAR",                                // 0
        "TEM CERTEZA",                          // 1
        "SONS",                                 // 2
        "IDIOMA",                               // 3
        "REINICIAR JOGO",                       // 4
        "NOS AVALIE",                           // 5
        "ATUALIZAR",                            // 6
        "ADIVINHE",                             // 7
        "FILMES",                               // 8
        "PARA DESBLOQUEAR",                     // 9
        "MOSTRAR\nUMA LETRA",                   // 10
        "MOSTRAR TODAS\nAS LETRAS",             // 11
        "DICAS",                                // 12
        "DICAS\nINSUFICIENTES",                 // 13
        "PRÓXIMO",                              // 14
        "DE QUE QUER SAIR",                     // 15
        "PARABÉNS",                             // 16
        "NÍVEL CONCLUÍDO",                      // 17
        "VOCÊ VENCEU O JOGO!",                  // 18
        "NOVA VERSÃO\nDISPONÍVEL",              // 19
        "COMPRAR 100 DICAS",                    // 20
        "COMPRAR 250 DICAS",                    // 21
        "COMPRAR 500 DICAS",                    // 22
        "ASSISTA AO VÍDEO\nPARA OBTER 1 DICA",  // 23
        "SUAS\nDICAS",                          // 24
        "POLÍTICA\nDE PRIVACIDADE",             // 25
        "ACEITAR",                              // 26
        // 27
        "NÓS NOS PREOCUPAMOS COM SUA PRIVACIDADE.\n"
        "NOSSOS ANUNCIANTES USAM OS DADOS PARA MOSTRAR ANÚNCIOS DE SEU INTERESSE. "
        "DETALHES NA NOSSA POLÍTICA DE PRIVACIDADE.",
        "VOCÊ GOSTA DESTE JOGO?",      // 28
        "VALORIZAMOS O SEU FEEDBACK",  // 29
        "PUBLICIDADE",                 // 30
        "CRÉDITOS",                    // 31
        // 32
        "Imagens desenhadas com Noto Color Emoji do Google, sob a licença SIL Open Font "
        "License\u00a01.1; a arte dos emojis está sob a licença Apache License\u00a02.0. Os "
        "textos das licenças acompanham o jogo.",
        "REDUZIR MOVIMENTO",                         // 33
        "ALTO CONTRASTE",                            // 34
        "AGORA NÃO",                                 // 35
        "OS VÍDEOS PRECISAM\nDO SEU CONSENTIMENTO",  // 36
        "REMOVER ANÚNCIOS",                          // 37
        "RESTAURAR COMPRAS",                         // 38
        "COMPRAR",                                   // 39
        "CANCELAR",                                  // 40
    }},
    // 7: Dutch
    {{
        "SPELEN",                         // 0
        "WEET JE HET ZEKER",              // 1
        "GELUIDEN",                       // 2
        "TAAL",                           // 3
        "SPEL RESETTEN",                  // 4
        "BEOORDEEL ONS",                  // 5
        "UPDATE",                         // 6
        "RAAD",                           // 7
        "FILMS",                          // 8
        "OM TE ONTGRENDELEN",             // 9
        "TOON\nEEN LETTER",               // 10
        "LOS ALLE\nLETTERS OP",           // 11
        "TIPS",                           // 12
        "NIET GENOEG\nTIPS",              // 13
        "VOLGENDE",                       // 14
        "DAT JE WILT STOPPEN",            // 15
        "GEFELICITEERD",                  // 16
        "NIVEAU VOLTOOID",                // 17
        "JE HEBT HET SPEL GEWONNEN!",     // 18
        "NIEUWE VERSIE\nIS BESCHIKBAAR",  // 19
        "100 TIPS KOPEN",                 // 20
        "250 TIPS KOPEN",                 // 21
        "500 TIPS KOPEN",                 // 22
        "BEKIJK EEN VIDEO\nVOOR 1 TIP",   // 23
        "JOUW\nTIPS",                     // 24
        "PRIVACYBELEID",                  // 25
        "ACCEPTEREN",                     // 26
        // 27
        "WIJ GEVEN OM JE PRIVACY.\n"
        "ONZE ADVERTEERDERS GEBRUIKEN JE GEGEVENS OM JE ADVERTENTIES TE TONEN DIE JOU "
        "INTERESSEREN. DETAILS IN ONS PRIVACYBELEID.",
        "VIND JE DIT SPEL LEUK?",    // 28
        "WE WAARDEREN JE FEEDBACK",  // 29
        "RECLAME",                   // 30
        "CREDITS",                   // 31
        // 32
        "Plaatjes getekend met Noto Color Emoji van Google, onder de SIL Open Font "
        "License\u00a01.1; de emoji-illustraties vallen onder de Apache License\u00a02.0. De "
        "licentieteksten worden met het spel meegeleverd.",
        "MINDER BEWEGING",                 // 33
        "HOOG CONTRAST",                   // 34
        "NIET NU",                         // 35
        "VIDEO'S VRAGEN\nJE TOESTEMMING",  // 36
        "ADVERTENTIES VERWIJDEREN",        // 37
        "AANKOPEN HERSTELLEN",             // 38
        "KOPEN",                           // 39
        "ANNULEREN",                       // 40
    }},
    // 8: Turkish
    {{
        "OYNA",                                 // 0
        "EMİN MİSİN",                           // 1
        "SESLER",                               // 2
        "DİL",                                  // 3
        "OYUNU SIFIRLA",                        // 4
        "PUAN VER",                             // 5
        "GÜNCELLE",                             // 6
        "KİLİDİ AÇMAK İÇİN",                    // 7
        "FİLM",                                 // 8
        "TAHMİN ET",                            // 9
        "BİR HARF\nGÖSTER",                     // 10
        "TÜM HARFLERİ\nGÖSTER",                 // 11
        "İPUÇLARI",                             // 12
        "YETERLİ İPUCU\nYOK",                   // 13
        "SONRAKİ",                              // 14
        "ÇIKMAK İSTİYOR MUSUN",                 // 15
        "TEBRİKLER",                            // 16
        "SEVİYE TAMAMLANDI",                    // 17
        "OYUNU KAZANDIN!",                      // 18
        "YENİ SÜRÜM\nMEVCUT",                   // 19
        "100 İPUCU\nSATIN AL",                  // 20
        "250 İPUCU\nSATIN AL",                  // 21
        "500 İPUCU\nSATIN AL",                  // 22
        "1 İPUCU ALMAK\nİÇİN VİDEOYU İZLEYİN",  // 23
        "SENİN\nİPUÇLARIN",                     // 24
        "GİZLİLİK\nPOLİTİKASI",                 // 25
        "KABUL ET",                             // 26
        // 27
        "GİZLİLİĞİNİZE ÖNEM VERİYORUZ.\n"
        "REKLAM VERENLERİMİZ, İLGİNİZİ ÇEKEBİLECEK REKLAMLARI GÖSTERMEK İÇİN VERİLERİNİZİ "
        "KULLANIR. AYRINTILAR GİZLİLİK POLİTİKAMIZDA.",
        "BU OYUNU BEĞENDİN Mİ?",          // 28
        "GÖRÜŞLERİNİZE DEĞER VERİYORUZ",  // 29
        "REKLAM",                         // 30
        "EMEĞİ GEÇENLER",                 // 31
        // 32
        "Resimler, Google'ın Noto Color Emoji yazı tipiyle çizildi (SIL Open Font "
        "License\u00a01.1); emoji çizimleri ise Apache License\u00a02.0 kapsamındadır. Lisans "
        "metinleri oyunla birlikte gelir.",
        "HAREKETİ AZALT",                 // 33
        "YÜKSEK KONTRAST",                // 34
        "ŞİMDİ DEĞİL",                    // 35
        "VİDEOLAR İÇİN\nONAYIN GEREKİR",  // 36
        "REKLAMLARI KALDIR",              // 37
        "SATIN ALIMLARI GERİ YÜKLE",      // 38
        "SATIN AL",                       // 39
        "VAZGEÇ",                         // 40
    }},
}};

}  // namespace

const TextTableView& BuiltInTexts() {
    return kTexts;
}

TextTable MakeTextTable() {
    TextTable table;
    for (int language = 0; language < kLanguageCount; ++language) {
        for (int text = 0; text < kTextCount; ++text)
            table[language][text] = std::string(kTexts[language][text]);
    }
    return table;
}

const TextTable& SharedTextTable() {
    static const TextTable kTable = MakeTextTable();
    return kTable;
}

std::vector<std::string> BuiltInLatinAlphabet() {
    return {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
            "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
}

std::vector<std::string> BuiltInCyrillicAlphabet() {
    return {"А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "Й", "К", "Л", "М", "Н", "О", "П",
            "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш", "Щ", "Ы", "Ъ", "Ь", "Э", "Ю", "Я"};
}

}  // namespace stillframe
