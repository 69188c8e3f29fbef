#pragma once

#include <vector>

// The numbers of the localised texts that the game's code asks for by number (line n of every language's
// text resource is text n). Screens that build a text from several lines (help pages, the over-count label)
// are in composite_texts.h; the menu labels that find their text through the reference list need no number.
namespace cricket::textid {

// Menu labels and mode names that design-time labels find through the reference list.
inline constexpr int Play = 0;
inline constexpr int QuickMatch = 1;
inline constexpr int T20Tournament = 2;
inline constexpr int NationalLeague = 3;
inline constexpr int WorldCup = 4;
inline constexpr int SuperOver = 5;
inline constexpr int SuperChase = 6;
inline constexpr int TwoPlayer = 7;
inline constexpr int TestMatch = 8;
inline constexpr int Settings = 9;
inline constexpr int Store = 10;
inline constexpr int Batting = 11;
inline constexpr int Bowling = 12;
inline constexpr int Ok = 13;
inline constexpr int Back = 14;
inline constexpr int Continue = 15;
inline constexpr int Achievements = 16;
// "# OVER MATCH": the over-count label of the mode cards.
inline constexpr int OverMatch = 17;
inline constexpr int Toss = 125;
inline constexpr int PlayerList = 126;
inline constexpr int SelectTeam = 127;
inline constexpr int SelectOvers = 128;
inline constexpr int Difficulty = 129;
inline constexpr int Language = 130;
inline constexpr int Free = 131;
inline constexpr int Leaderboard = 132;
inline constexpr int ChooseAMode = 136;
inline constexpr int MenuTagline = 137;
inline constexpr int Loading = 223;

// Tournament stages and difficulties.
inline constexpr int QuarterFinal = 111;
inline constexpr int SemiFinal = 112;
inline constexpr int Final = 113;
inline constexpr int GroupStage = 114;
inline constexpr int Qualifier1 = 116;
inline constexpr int Eliminator = 117;
inline constexpr int Qualifier2 = 118;
inline constexpr int LeagueStage = 119;
inline constexpr int Easy = 120;
inline constexpr int Medium = 121;
inline constexpr int Hard = 122;

// Super Chase main levels, in order of match length (3, 5, 10, 20, 30, 50 overs).
inline constexpr int ChaseLevelFirst = 105;
inline constexpr int ChaseLevelLast = 110;

// Popups of the match save, the tournaments, the wallet and the update prompt.
inline constexpr int UnfinishedMatchTitle = 115;
inline constexpr int NotEnoughCoinsBody = 123;
inline constexpr int NotEnoughTicketsBody = 124;
inline constexpr int UnfinishedMatchMessage = 133;
inline constexpr int RestartTournamentMessage1 = 134;
inline constexpr int RestartTournamentMessage2 = 135;
inline constexpr int NotEnoughCoinsTitle = 151;
inline constexpr int NotEnoughTicketsTitle = 152;
inline constexpr int Yes = 164;
inline constexpr int No = 165;
inline constexpr int Cancel = 166;
inline constexpr int UpdateTitle = 386;
inline constexpr int UpdateContent = 387;
inline constexpr int UpdateYes = 388;
inline constexpr int UpdateNo = 389;
inline constexpr int TicketsAddedToast = 393;
inline constexpr int RestartTournamentTitle = 402;
inline constexpr int LeaveSquadWarning = 646;

// Squad checks and the player editor.
inline constexpr int UserTeamTwoCaptains = 644;
inline constexpr int UserTeamNoCaptain = 141;
inline constexpr int OpponentTwoCaptains = 142;
inline constexpr int OpponentNoCaptain = 143;
inline constexpr int UserTeamTwoKeepers = 144;
inline constexpr int UserTeamNoKeeper = 145;
inline constexpr int OpponentTwoKeepers = 146;
inline constexpr int OpponentNoKeeper = 147;
inline constexpr int UserTeamBowlerCount = 148;
inline constexpr int OpponentBowlerCount = 645;
inline constexpr int NameBadCharacter = 559;
inline constexpr int NameEmpty = 560;

// Wallet words.
inline constexpr int Coins = 74;
inline constexpr int Ticket = 172;
inline constexpr int Tickets = 533;
inline constexpr int Xp = 173;
inline constexpr int EntryFee = 406;
inline constexpr int AchievementLevel = 312;

// Toss and innings break.
inline constexpr int Heads = 227;
inline constexpr int Tails = 228;
inline constexpr int WonTheToss = 229;
inline constexpr int WellCalled = 230;
inline constexpr int Bat = 231;
inline constexpr int Bowl = 232;
inline constexpr int TossLostTitle = 407;
// "# ... $": "# " is removed and "$" is the computer's choice (Bat or Bowl).
inline constexpr int TossLostChoice = 408;
// "#" the runs to chase.
inline constexpr int UserChaseTarget = 256;
// "#" the opponent's name, "$" the user's total.
inline constexpr int OpponentChaseTarget = 410;

// The match.
inline constexpr int Extras = 235;
inline constexpr int RebowlWhenBatting = 262;
inline constexpr int RebowlWhenBowling = 638;
inline constexpr int SixDistanceUnit = 538;
inline constexpr int TimingPerfect = 539;
inline constexpr int TimingTooEarly = 540;
inline constexpr int TimingEarly = 541;
inline constexpr int TimingGood = 542;
inline constexpr int TimingTooLate = 543;
inline constexpr int TimingLate = 544;
inline constexpr int TimingSlightlyLate = 545;
// Reviews: each follows the side's name.
inline constexpr int ReviewsLeft = 512;
inline constexpr int ComputerConsideringReview = 513;
inline constexpr int ComputerReviews = 514;
inline constexpr int ComputerReviewsEdge = 615;
// Super Chase level tab.
inline constexpr int ChaseTargetToWin = 528;

// Result screens.
inline constexpr int ReplayQuickMatch = 276;
inline constexpr int ReplayOtherModes = 416;
inline constexpr int PlayMatch = 413;
inline constexpr int WonBattingFirst = 471;
inline constexpr int WonBattingSecond = 474;
inline constexpr int MatchTied = 524;
inline constexpr int ManOfTheMatch = 525;

// Super Over and Super Chase levels ("#" the level's number).
inline constexpr int LevelTitle = 277;
inline constexpr int GoalScoreRuns = 278;
inline constexpr int GoalHitFours = 279;
inline constexpr int GoalHitSixes = 280;
inline constexpr int GoalFoursInARow = 281;
inline constexpr int GoalSixesInARow = 282;
inline constexpr int BowlerLineOdd = 283;
inline constexpr int BowlerLineEven = 284;
inline constexpr int GoalDefendRuns = 527;
inline constexpr int OversWord = 532;

// Test matches.
inline constexpr int FollowOnQuestion = 466;
inline constexpr int Stumps = 467;
inline constexpr int MatchDrawn = 468;
// "#" overs "." balls left in the day; "#" balls when less than an over is left.
inline constexpr int OversLeftInDay = 529;
inline constexpr int BallsLeftInDay = 530;
inline constexpr int ComputerDeclaredFirstInnings = 551;
inline constexpr int ComputerDeclaredSecondInnings = 552;
inline constexpr int Tea = 555;
inline constexpr int Break = 556;
inline constexpr int Lunch = 557;

// Prize wheel and upgrades.
inline constexpr int UpgradeAtMaximum = 500;
inline constexpr int PowerUpgraded = 502;
inline constexpr int DoubleRewardsWon = 504;
inline constexpr int FreeSpinWon = 505;

// Team names that a label or a text translates through the reference list (national sides).
inline constexpr int TeamNameFirst = 420;
inline constexpr int TeamNameLast = 439;
// Achievement names and goals, in the achievement table's order (1 to 15).
inline constexpr int AchievementNameFirst = 313;
inline constexpr int AchievementGoalFirst = 328;

// Match HUD: controls, meters and their hints (647 to 685).
// The bowling meters and their hints; "#" the target and "$" the balls left in the chase's line.
inline constexpr int HudSpeed = 647;
inline constexpr int HudSwing = 648;
inline constexpr int HudSpin = 649;
inline constexpr int HudTapForSpeed = 650;
inline constexpr int HudTapForSwing = 651;
inline constexpr int HudTapForSpin = 652;
inline constexpr int HudDragTheSpot = 653;
inline constexpr int HudBowlingNow = 654;
inline constexpr int HudOverTheWicket = 655;
inline constexpr int HudRoundTheWicket = 656;
inline constexpr int HudRun = 657;
inline constexpr int HudFreeHit = 658;
inline constexpr int HudTarget = 659;
inline constexpr int HudNeedFrom = 660;
inline constexpr int HudLofted = 661;
inline constexpr int HudKmh = 662;
inline constexpr int HudStraight = 663;
inline constexpr int HudCovers = 664;
inline constexpr int HudPoint = 665;
inline constexpr int HudThirdMan = 666;
inline constexpr int HudFineLeg = 667;
inline constexpr int HudSquareLeg = 668;
inline constexpr int HudMidWicket = 669;
inline constexpr int HudDefend = 670;
// The batting and bowling cards' column headings and notes.
inline constexpr int CardBatsman = 671;
inline constexpr int CardBowler = 672;
inline constexpr int CardRuns = 673;
inline constexpr int CardBalls = 674;
inline constexpr int CardFours = 675;
inline constexpr int CardSixes = 676;
inline constexpr int CardStrikeRate = 677;
inline constexpr int CardOvers = 678;
inline constexpr int CardMaidens = 679;
inline constexpr int CardWickets = 680;
inline constexpr int CardEconomy = 681;
inline constexpr int CardOversSuffix = 682;
inline constexpr int CardQuotaBowled = 683;
// Words the table already has, shown on the HUD in capitals.
inline constexpr int HudLoft = 52;

// Ball-by-ball feedback: banners and the over strip (687 to 715).
inline constexpr int BannerOut = 687;
inline constexpr int BannerBowled = 688;
inline constexpr int BannerLbw = 689;
// "#" the fielder who took the catch.
inline constexpr int BannerCaughtBy = 690;
inline constexpr int BannerCaughtAndBowled = 691;
inline constexpr int BannerCaughtBehind = 692;
inline constexpr int BannerRunOut = 693;
inline constexpr int BannerStumped = 694;
inline constexpr int BannerWide = 695;
inline constexpr int BannerNoBall = 696;
inline constexpr int BannerFreeHit = 697;
inline constexpr int ReadyCue = 698;
// The boundary banners use the points guide's words for a four and a six.
inline constexpr int WordFour = 70;
inline constexpr int WordSix = 71;

// First-match guide, pause and settings panels (717 to 765).
inline constexpr int GuideShotDirection = 717;
// The shot diagram's regions: down the screen, the batsman's off side, his leg side, behind him.
inline constexpr int GuideStraight = 718;
inline constexpr int GuideOffSide = 719;
inline constexpr int GuideLegSide = 720;
inline constexpr int GuideBehind = 721;
inline constexpr int GuideTiming = 722;
inline constexpr int GuideSpeed = 723;
inline constexpr int GuideSpeedTap = 724;
inline constexpr int GuideSwingOrSpin = 725;
inline constexpr int GuideSwingTap = 726;
inline constexpr int GuideDragSpot = 727;
inline constexpr int GuideTapToContinue = 728;
inline constexpr int Paused = 729;
inline constexpr int Resume = 730;
inline constexpr int MenuWord = 731;
inline constexpr int Music = 732;
inline constexpr int MusicVolume = 733;
inline constexpr int AmbientSound = 734;
inline constexpr int AmbientVolume = 735;
inline constexpr int Tutorial = 736;
inline constexpr int SwitchOn = 737;
inline constexpr int SwitchOff = 738;
// Every text of the block above, for the table of used numbers.
inline constexpr int GuideTextFirst = GuideShotDirection;
inline constexpr int GuideTextLast = SwitchOff;
// Help texts the guide shows again: the swipe, the loft switch, the timing needle (composite 20) and the
// pitching spot's heading, with the words Loft, Batting, Bowling and How to play.
inline constexpr int HelpSwipe = 18;
inline constexpr int HelpLoft = 19;
inline constexpr int HelpTiming = 20;
inline constexpr int HelpPitchingSpot = 32;
inline constexpr int HowToPlay = 36;
inline constexpr int LoftWord = 52;

// Menu: wallet, cards and the match pages' mended words (767 to 795).
inline constexpr int ComingSoon = 767;
// The after-over card: "END OF OVER #", "Runs in the over: #", "Run rate: #", "Required rate: #".
inline constexpr int EndOfOver = 768;
inline constexpr int RunsInTheOver = 769;
inline constexpr int RunRateLine = 770;
inline constexpr int RequiredRateLine = 771;
inline constexpr int TapToContinue = 772;
inline constexpr int BowlerLabel = 773;
inline constexpr int BatsmenLabel = 774;
// "Target: #"; "Need # from $ balls" (# runs, $ balls left).
inline constexpr int TargetLine = 775;
inline constexpr int NeedFromBalls = 776;
// The batting card's status of a batsman still in ("not out").
inline constexpr int CardNotOut = 777;
// The welcome gift card: heading, line, the word after the coins' number, and its button (also the
// milestone's claim button).
inline constexpr int WelcomeHeading = 778;
inline constexpr int WelcomeGift = 779;
inline constexpr int CoinsWord = 780;
inline constexpr int CollectButton = 781;
// The toss page: the swipe hint and the call before heads or tails is chosen.
inline constexpr int SwipeToFlip = 782;
inline constexpr int CallTheToss = 783;
// The web page's notice on a second tab of the game, which cannot save.
inline constexpr int SecondTabNotice = 784;
// The result pages: the verdict, the summary button, the pages' titles, and the earnings' words (the rows
// of a fifty and a century; the other rows reuse the points guide's and the banners' words).
inline constexpr int ResultWin = 785;
inline constexpr int ResultLoss = 786;
inline constexpr int SummaryButton = 787;
inline constexpr int PageResult = 788;
inline constexpr int PageEarnings = 789;
inline constexpr int PageScorecard = 791;
inline constexpr int EventFifty = 790;
inline constexpr int NextMilestone = 792;
inline constexpr int ResultCoins = 793;
inline constexpr int PaidAlready = 794;
inline constexpr int EventCentury = 795;

// Words that fit: the language picker and other short labels (797 to 805).
// The batting and bowling cards' column headings, short enough for their narrow number columns ("4s",
// "6s", "SR", "M", "W", "Econ"): the scripts' own dotted abbreviations or digits where the word is long.
inline constexpr int CardFoursShort = 797;
inline constexpr int CardSixesShort = 798;
inline constexpr int CardStrikeRateShort = 799;
inline constexpr int CardMaidensShort = 800;
inline constexpr int CardWicketsShort = 801;
inline constexpr int CardEconomyShort = 802;

// Team selection, the player editor and other menu words (807 to 826).
// "VS" between the two teams (team selection and the toss), the team panels' captions.
inline constexpr int Versus = 807;
inline constexpr int YourTeamCaption = 808;
inline constexpr int OpponentCaption = 809;
// The player editor: its title, toggles, the hands, the bowling types that have no text of their own
// ("SPIN" and "MEDIUM" are shared with the bowling meters and the difficulty) and its Save button.
inline constexpr int EditPlayerTitle = 810;
inline constexpr int EditorCaptain = 811;
inline constexpr int EditorKeeper = 812;
inline constexpr int EditorBowlingArm = 813;
inline constexpr int EditorLeft = 814;
inline constexpr int EditorRight = 815;
inline constexpr int BowlingTypeNone = 816;
inline constexpr int BowlingTypeFast = 817;
inline constexpr int BowlingTypeOff = 818;
inline constexpr int SaveButton = 819;
// The cards between and after the innings: their titles and a team's score with its overs.
inline constexpr int InningsBreakTitle = 820;
inline constexpr int MatchSummaryTitle = 821;
inline constexpr int ScoreInOvers = 822;
// The squads' role tags: batter, bowler, all-rounder, wicket-keeper.
inline constexpr int RoleBatter = 823;
inline constexpr int RoleBowler = 824;
inline constexpr int RoleAllRounder = 825;
inline constexpr int RoleKeeper = 826;
// The profile's notice: the protected part cannot be opened (its key is lost), or another copy of the game
// holds the data folder.
inline constexpr int ProfileClosedTitle = 827;
inline constexpr int ProfileClosedBody = 828;
inline constexpr int ProfileStartAfresh = 829;
inline constexpr int ProfilePlayWithoutSaving = 830;
inline constexpr int ProfileReadOnlyTitle = 831;
inline constexpr int ProfileReadOnlyBody = 832;
// The settings' drawing detail: sharp, or fast for slow phones.
inline constexpr int Graphics = 833;
inline constexpr int GraphicsSharp = 834;
inline constexpr int GraphicsFast = 835;

// The highest text number the game uses; every language resource has at least kTextCount lines.
inline constexpr int kHighestTextNumber = 835;
inline constexpr int kTextCount = kHighestTextNumber + 1;

// Every text number the game reads, the parts of the composite labels included, in increasing order.
const std::vector<int>& UsedTextNumbers();

} // namespace cricket::textid
