/** The page's version and the content version it reads, as user activities report them. */
export const WebAppVersion = '2.0.27';
export const ContentVersion = '3.0.12';
