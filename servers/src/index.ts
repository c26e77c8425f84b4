export { startServers, type LocalServers, type StartOptions } from './start';
export type { ScriptedAnswer, LoggedRequest } from './control/scripts';
export type { ServiceSetup, ServiceEnvironment, ServiceUrls } from './services';
export { addAssessmentTiles, demoId, demoSchool, demoUsers, seedAssessedClass, seedLargeLibrary, seedManyPeople } from './db/seed';
export type { FeedManifest, InstallerDelivery, InstallerFile, PublishedRelease } from './updates/releases';
export { followAccountsFlow, signInOverHttp, type CookieJar, type Credentials, type TokenSet } from './accounts/httpLogin';
export { DEFAULT_DEMO_PASSWORD } from './accounts/settings';
export { fixturePath, fixtures } from './content/fixtures';
export { CJK_LINE, JPX_PICTURE, JPX_PLACE, longPdf, OUTSIDE_LINK, PDF_SEARCH_LINES } from './content/fixtures/pdfFixtures';
export { EPUB_SEARCH_PARAGRAPHS } from './content/fixtures/epubFixtures';
export {
  READER_VIEW_CARRIED_PAGE,
  READER_VIEW_EPUB,
  READER_VIEW_PAGES,
  READER_VIEW_PICTURE_PAGE,
  READER_VIEW_RUNNING_ON,
  READER_VIEW_WORDS,
} from './content/fixtures/readerViewFixtures';
export { coverEpub, docxFile, gifPicture, jpegPicture, pngPicture, twoPagePdf, wavFile, webpPicture } from './content/fixtures/uploadFixtures';
